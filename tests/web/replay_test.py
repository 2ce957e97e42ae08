#!/usr/bin/env python3
"""The page's replay mode in a real (headless) Chromium: it computes exactly what
faldune-sim computes for the same arguments, refuses arguments faldune-sim
refuses, and its last frame is the picture the X11 front end draws of the same
frame on Xvfb with Mesa."""
import unittest

from web_support import TUBE, check_golden_replays, picture, psnr, replay_query, served_page, x11_replay


def replayed_lines(query, frames):
    with served_page(query) as page:
        page.wait_for("faldune.state === 'held' || faldune.state === 'failed'", 30 + frames / 10)
        return page.evaluate("faldune.records"), page.evaluate("faldune.message")


class ReplayDigestTest(unittest.TestCase):
    def test_every_golden_run_with_a_start_gives_faldune_sims_lines(self):
        check_golden_replays(self, replayed_lines)

    def test_arguments_faldune_sim_refuses_are_refused_with_a_message(self):
        cases = [
            ("?replay=1700000000.2500", "bad argument for replay: '1700000000.2500' (expected SECONDS.MMM)"),
            ("?replay=5&values=1,2,3,4,5", "bad argument for values: '1,2,3,4,5' (expected six integers R,G,B,X,Y,C)"),
            ("?replay=5&frame-ms=0,,16", "bad argument for frame-ms: '0,,16' (expected comma-separated milliseconds)"),
            ("?replay=0&frame-ms=0,-1", "bad argument for frame-ms: offset -1 puts a frame outside the clock's range"),
        ]
        for query, told in cases:
            with self.subTest(query):
                lines, message = replayed_lines(query, 0)
                self.assertEqual(lines, [])
                self.assertTrue(message.endswith(told), message)


class ReplayPictureTest(unittest.TestCase):
    # Long enough for the colour to fill the tube and the twist to show: 300 frames, 75 ms apart.
    FRAMES = ",".join(str(75 * k) for k in range(300))
    RUNS = [("the default tube", "1700000000.250", "150,150,150,75,75,75"),
            ("the largest tube", "1700000000.000", "150,150,150,150,150,150")]

    def test_last_frame_matches_the_x11_front_ends_replay(self):
        for what, start, values in self.RUNS:
            with self.subTest(what):
                x11_lines, x11_exit, x11_picture = x11_replay(start, values, self.FRAMES)
                with served_page(replay_query(start, values, self.FRAMES)) as page:
                    page.wait_for("faldune.state === 'held'", 120)
                    web_lines, web_picture = page.evaluate("faldune.records"), picture(page.screenshot())
                self.assertEqual(x11_exit, 0, "the X11 replay ends cleanly when stopped")
                self.assertEqual(web_lines, x11_lines, "both shells computed the same frames")
                figure = psnr(web_picture, x11_picture, TUBE)
                print(f"{what}: PSNR over the tube {figure:.1f} dB")
                self.assertGreaterEqual(figure, 40.0)


if __name__ == "__main__":
    unittest.main()
