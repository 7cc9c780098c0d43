// Memory that runs out is a failure like any other: the C++ library's
// std::bad_alloc becomes Failure kOutOfMemory where a step of the run meets
// it, at the site of the phase it was in, so that the run ends with its
// message and status, and the step's half-made results go with the unwinding.
#pragma once

#include <new>
#include <string_view>
#include <utility>

#include "model/failure.h"

namespace drawdown {

// Failure kOutOfMemory at the current site: "<site>: out of memory while
// <doing>". It asks for memory only for its text, and when even that cannot
// be had, the text is "out of memory", which fits in the string itself.
Failure OutOfMemory(std::string_view doing) noexcept;

// Does `step` and returns what it returns; a std::bad_alloc from it becomes
// OutOfMemory(doing).
template <class Step>
decltype(auto) FailOnOutOfMemory(std::string_view doing, Step&& step) {
  try {
    return std::forward<Step>(step)();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory(doing);
  }
}

}  // namespace drawdown
