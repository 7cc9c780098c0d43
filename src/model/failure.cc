#include "model/failure.h"

#include <cstdio>

namespace drawdown {

std::string Failure::Message() const {
  if (code_ == kGraphicsNotInitialized) {
    return "BGI Error: Graphics not initialized (use InitGraph)\r\n";
  }
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code_,
                static_cast<unsigned>(location_.segment), static_cast<unsigned>(location_.offset));
  return text;
}

}  // namespace drawdown
