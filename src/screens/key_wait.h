// The key wait that ends every screen.
#pragma once

#include "gfx/surface.h"

namespace drawdown {

enum class KeyWait { kGoOn, kEscape };

// Polls `keyboard` until a key waits, reads one character and closes
// `surface`. Returns kEscape when the character was Escape (or the window
// was closed): the run then ends at once. A key without a character leaves
// with its 0; its scan code waits for the next call. Fails only where the
// keyboard does: the platform's saves the screen's picture at the first
// poll, failure 1 when it cannot.
[[nodiscard]] KeyWait WaitForKey(Surface& surface, Keyboard& keyboard);

}  // namespace drawdown
