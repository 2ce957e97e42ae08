#pragma once
// Which slider of the configuration dialog a click lands on, in client pixels.

// Sets the hit slider's value (and knob offset) and returns true; returns false
// and changes nothing when the point is on no slider.
bool hitTestSliders(int x, int y);

// What a left click on the dialog does; a click on a slider has already set it.
enum class DialogClick { Save, Close, SliderSet, Drag };
DialogClick classifyDialogClick(int x, int y);
