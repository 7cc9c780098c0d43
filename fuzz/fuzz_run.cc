// Arbitrary bytes as a data file, through the whole run: reader, grid check,
// mesh, field and every screen, each left by an ordinary key, so every
// screen is drawn; then the field once more by the Theis solution with the
// forward unconfined correction.
#include <cstddef>
#include <cstdint>

#include "allocation_count.h"
#include "checking_surface.h"
#include "drawdown/drawdown_field.h"
#include "fuzz_checks.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "model/model.h"
#include "run/run_phases.h"
#include "testing/scripted_keys.h"

constexpr int kTheisTermsChecked = 1000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drawdown;
  static fuzz::CheckingSurface surface;
  static ScriptedKeys keys;
  surface.Reset();
  UseSurface(surface);
  UseKeyboard(keys);
  model = Model{};
  OpenDataBytes(reinterpret_cast<const char*>(data), size);
  // Memory may be taken only to tell of a failure.
  fuzz::StartCountingAllocations();
  try {
    RunPhases();
  } catch (const Failure& failure) {
    fuzz::StopCountingAllocations();
    fuzz::CheckFailure(failure);
    return 0;
  }
  fuzz::Expect(fuzz::StopCountingAllocations() == 0, "dynamic memory in a run that did not fail");
  fuzz::CheckStoreAfterRead();
  surface.CheckCompleteRun();

  // The same store through the exact well function and the forward
  // correction: a failure of its own kind, or a field without dynamic memory.
  // Small fields reach every path of it; the large ones would add half to
  // the fixed run's time.
  if (model.nodeCount * model.wellCount * model.timeCount > kTheisTermsChecked) return 0;
  model.wellFunction = WellFunction::kTheis;
  model.unconfinedCorrection = UnconfinedCorrection::kForward;
  fuzz::StartCountingAllocations();
  try {
    ComputeDrawdownField();
  } catch (const Failure& failure) {
    fuzz::StopCountingAllocations();
    fuzz::CheckFailure(failure);
    return 0;
  }
  fuzz::Expect(fuzz::StopCountingAllocations() == 0, "dynamic memory in a Theis field");
  return 0;
}
