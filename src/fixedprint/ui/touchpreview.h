#pragma once
// The shared instance of the fixed-layout preview. No window of the program uses it: every
// opening of the preview makes a window of its own.
class frmPreview;

// Creates the shared preview when there is none, without loading or showing it; returns nothing.
void TouchPreview();
// The shared preview TouchPreview made; null before.
frmPreview* SharedPreviewInstance();
