#pragma once
// A clock that stands still, for the tests that judge what was read or drawn: the limits on work
// decide where a reading or a painting stops, never the machine's speed (under a sanitizer on a
// loaded machine a drawing may pass the time limits that guard the program). The tests of the
// time limits keep clocks of their own.
#include "printing/render/vectordrawing.h"

inline const MetafileClock StillClock = [] { return qint64(0); };
