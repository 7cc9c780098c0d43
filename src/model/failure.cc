#include "model/failure.h"

#include <cstdio>

namespace drawdown {

std::string Failure::Message() const {
  MessageRoom room;
  return std::string(Message(room));
}

std::string_view Failure::Message(MessageRoom& room) const noexcept {
  if (code_ == kGraphicsNotInitialized) {
    return "BGI Error: Graphics not initialized (use InitGraph)\r\n";
  }
  const int length = std::snprintf(room.data(), room.size(), "Runtime error %03d at %04X:%04X.\r\n",
                                   code_, static_cast<unsigned>(location_.segment),
                                   static_cast<unsigned>(location_.offset));
  return {room.data(), static_cast<std::size_t>(length)};
}

}  // namespace drawdown
