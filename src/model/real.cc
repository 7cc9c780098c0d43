#include "model/real.h"

#include <cmath>

#include "model/site.h"

namespace drawdown {
namespace {

Integer ToInteger(double whole) {
  if (!(whole >= -32768.0 && whole <= 32767.0)) {
    FailArithmetic(kInvalidOperation, "a real too large to become an integer");
  }
  return static_cast<Integer>(whole);
}

}  // namespace

void FailArithmetic(int code, const char* reason) {
  throw Failure(code, site.location(), site.Describe() + ": " + reason);
}

Real Ln(Real x) {
  if (!(x.value() > 0.0))
    FailArithmetic(kInvalidOperation, "logarithm of a value that is not positive");
  return Real(std::log(x.value()));
}

// std::round rounds halves away from zero, as the screen mapping needs.
Integer Round(Real x) { return ToInteger(std::round(x.value())); }

Integer Trunc(Real x) { return ToInteger(std::trunc(x.value())); }

}  // namespace drawdown
