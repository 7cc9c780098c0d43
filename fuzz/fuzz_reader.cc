// Arbitrary bytes as a data file, through the reader alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "input/data_file.h"
#include "model/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drawdown;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A failure is what most random bytes earn; only its form is checked.
  Problem problem;
  try {
    problem = ReadDataBytes(bytes);
  } catch (const Failure& failure) {
    fuzz::CheckFailure(failure);
    return 0;
  }
  fuzz::CheckProblemAfterRead(problem);
  return 0;
}
