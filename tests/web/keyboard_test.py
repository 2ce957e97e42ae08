#!/usr/bin/env python3
"""The page by keyboard, and as a screen reader reads it, in a real (headless)
Chromium: Tab, Shift+Tab and the modifier keys start nothing; the settings panel
is reached, used and closed with the keyboard alone, Escape giving the focus
back to its button; the line along the tube is a live region and the canvases
have names; in full screen every key, Tab and the modifiers among them, stops
the saver."""
import unittest

from web_support import next_frame, served_page

# key: (code, Windows virtual key code)
KEYS = {"Tab": ("Tab", 9), "Shift": ("ShiftLeft", 16), "Control": ("ControlLeft", 17), "Alt": ("AltLeft", 18),
        "Meta": ("MetaLeft", 91), "Escape": ("Escape", 27), "Enter": ("Enter", 13), "Home": ("Home", 36),
        "ArrowRight": ("ArrowRight", 39), "a": ("KeyA", 65)}
SHIFT = 8  # CDP's modifier bit


def press(page, key, modifiers=0):
    code, key_code = KEYS[key]
    down = {"type": "keyDown" if len(key) == 1 or key == "Enter" else "rawKeyDown", "key": key, "code": code,
            "windowsVirtualKeyCode": key_code, "modifiers": modifiers}
    if len(key) == 1:
        down["text"] = key
    elif key == "Enter":
        down["text"] = "\r"
    page.send("Input.dispatchKeyEvent", down)
    page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": key_code,
                                         "modifiers": modifiers})


def focused(page):
    return page.evaluate("document.activeElement.id || document.activeElement.name || document.activeElement.tagName")


class KeyboardTest(unittest.TestCase):
    def test_focus_keys_and_modifiers_start_nothing(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            for key, modifiers in [("Tab", 0), ("Tab", SHIFT), ("Shift", SHIFT), ("Control", 2), ("Alt", 1),
                                   ("Meta", 4), ("Tab", 0), ("Tab", 0)]:
                with self.subTest(key=key, modifiers=modifiers):
                    press(page, key, modifiers)
                    self.assertEqual(next_frame(page, "faldune.state"), "preview")
                    self.assertIsNone(page.evaluate("document.fullscreenElement"))

    def test_the_settings_panel_by_keyboard_alone(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            press(page, "Tab")
            self.assertEqual(focused(page), "settings-toggle", "the first Tab reaches the panel's button")
            press(page, "Enter")
            page.wait_for("!document.getElementById('settings-form').hidden", 10)
            self.assertEqual(page.evaluate("document.getElementById('settings-toggle').getAttribute('aria-expanded')"),
                             "true")
            press(page, "Tab")
            self.assertEqual(focused(page), "red", "the next Tab reaches the first slider")
            press(page, "Home")
            press(page, "Tab")
            press(page, "ArrowRight")
            page.wait_for("faldune.values.red === 0 && faldune.values.green === 150", 10)
            press(page, "ArrowRight")  # already at the end: green stays
            for _ in range(5):  # blue, points per ring, rings, colour speed, then the box
                press(page, "Tab")
            self.assertEqual(focused(page), "keep-awake", "past the sliders, the panel's own choices")
            press(page, "Tab")
            self.assertEqual(focused(page), "settings-link")
            press(page, "Escape")
            self.assertTrue(page.evaluate("document.getElementById('settings-form').hidden"), "Escape closes the panel")
            self.assertEqual(focused(page), "settings-toggle", "and gives the focus back to its button")
            self.assertEqual(next_frame(page, "faldune.state"), "preview", "none of it started the saver")
            press(page, "Tab", SHIFT)
            self.assertEqual(next_frame(page, "faldune.state"), "preview")

    def test_a_screen_reader_hears_the_line_and_names_the_canvases(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            nodes = page.send("Accessibility.getFullAXTree")["nodes"]

            def props(node):
                return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            images = [n["name"]["value"] for n in nodes if n.get("role", {}).get("value") == "image"]
            self.assertEqual(len(images), 2, f"both canvases are images to assistive technology: {images}")
            self.assertTrue(all("Faldune" in name for name in images), images)
            live = [n for n in nodes if n.get("role", {}).get("value") == "status"]
            self.assertEqual(len(live), 1)
            self.assertEqual(props(live[0]).get("live"), "polite")
            # The line's text is what the region holds.
            text = page.evaluate("document.getElementById('line').textContent")
            self.assertEqual(text, "Click or press a key to start Faldune full screen.")
            alerts = [n for n in nodes if n.get("role", {}).get("value") == "alert"]
            self.assertEqual(len(alerts), 1, "errors are told as alerts")

    def test_in_full_screen_every_key_stops_the_saver(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            for key, modifiers in [("Tab", 0), ("Shift", SHIFT), ("Control", 2), ("a", 0)]:
                with self.subTest(key=key):
                    page.click(512, 300)
                    page.wait_for("faldune.state === 'saver' && document.fullscreenElement !== null", 10)
                    press(page, key, modifiers)
                    page.wait_for("faldune.state === 'stopped' && document.fullscreenElement === null", 10)


if __name__ == "__main__":
    unittest.main()
