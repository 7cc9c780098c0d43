#include "model/out_of_memory.h"

#include <string>

#include "model/site.h"

namespace drawdown {

Failure OutOfMemory(std::string_view doing) noexcept {
  const Location location = site.location();
  try {
    std::string detail = site.Describe();
    detail += ": out of memory while ";
    detail += doing;
    return Failure(kOutOfMemory, location, std::move(detail));
  } catch (const std::bad_alloc&) {
    return Failure(kOutOfMemory, location, "out of memory");
  }
}

}  // namespace drawdown
