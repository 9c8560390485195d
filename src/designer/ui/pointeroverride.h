#pragma once
// The pointer shape the designer sets for the whole program while the mouse is over a frame, a
// line or a handle: one override at most, changed in place and cleared in one go, so that
// overrides never pile up.
#include <Qt>

// Shows shape everywhere until ClearAppPointer.
void SetAppPointer(Qt::CursorShape shape);
// Back to each widget's own pointer.
void ClearAppPointer();
