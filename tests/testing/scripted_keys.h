// A keyboard for tests, fuzz targets and benchmarks: a key is always
// waiting, the scripted ones first, then 'q' (an ordinary key) for ever.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gfx/surface.h"

namespace drawdown {

class ScriptedKeys final : public Keyboard {
 public:
  explicit ScriptedKeys(std::string_view keys = {}) : keys_(keys) {}

  bool KeyPressed() override { return true; }
  char ReadKey() override { return next_ < keys_.size() ? keys_[next_++] : 'q'; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

}  // namespace drawdown
