// The field and the screens of a run whose screens go to files, the work of
// each time on a thread of its own: its column of the field, then its map,
// drawn and encoded in memory; the mesh screen likewise. The files are still
// written in order, each at its own key wait, so a failure or an Escape
// leaves exactly the files, messages and status that the phases done one
// after the other leave.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "screens/key_wait.h"

namespace drawdown {

// Whether a run on `platform` gains by it: its screens go to files, and this
// machine runs threads at the same time.
bool ScreensAheadSuit(Platform& platform);

// As ComputeDrawdownField, then `fieldDone` (the run's warnings), then
// ShowScreens on `platform`: the same failures in the same order, and
// kEscape when a key wait ended the screens early. A canvas, an encoder and
// the room of a picture for every screen are made at the first call and kept
// for the process.
KeyWait FieldAndScreensAhead(Platform& platform, const std::function<void()>& fieldDone);

}  // namespace drawdown
