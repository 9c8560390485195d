// The scenario tests see the program's windows on a desktop's screen, 1440x900, as a person at
// a laptop does: how tall a document window opens and how wide its boxes grow depend on it.
#include "support/offscreenscreen.h"

namespace {
const bool asked = UseOffscreenScreen(QSize(1440, 900));
} // namespace
