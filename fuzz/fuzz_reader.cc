// Arbitrary bytes as a data file, through the reader alone.
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drawdown;
  model = Model{};
  OpenDataBytes(reinterpret_cast<const char*>(data), size);
  // A failure is what most random bytes earn; only its form is checked.
  try {
    ReadDataFile();
  } catch (const Failure& failure) {
    fuzz::CheckFailure(failure);
    return 0;
  }
  fuzz::CheckStoreAfterRead();
  return 0;
}
