// Arbitrary bytes as a data file, through the whole run: reader, grid check,
// mesh, field and every screen, each left by an ordinary key, so every
// screen is drawn; then the field once more by the Theis solution with the
// forward unconfined correction.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "allocation_count.h"
#include "checking_surface.h"
#include "drawdown/drawdown_field.h"
#include "fuzz_checks.h"
#include "input/text_input.h"
#include "model/failure.h"
#include "phases/run_phases.h"
#include "testing/scripted_keys.h"

constexpr int kTheisTermsChecked = 1000;

// The field and the screens take their room once, whatever the size of the
// problem (the tables, the steps, their failures): never by node, well,
// triangle or segment.
constexpr long kFieldAndScreensAllocations = 8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drawdown;
  static fuzz::CheckingSurface surface;
  static ScriptedKeys keys;
  surface.Reset();
  TextInput input;
  input.OpenBytes(reinterpret_cast<const char*>(data), size);
  Solution solution;
  try {
    solution = PrepareSolution(input, FieldMethod{});
    fuzz::StartCountingAllocations();
    static_cast<void>(FieldAndScreens(solution, surface, keys, [] {}));
  } catch (const Failure& failure) {
    fuzz::StopCountingAllocations();
    fuzz::CheckFailure(failure);
    return 0;
  }
  fuzz::Expect(fuzz::StopCountingAllocations() <= kFieldAndScreensAllocations,
               "dynamic memory by the size of the problem in a run that did not fail");
  const Problem& problem = solution.problem;
  fuzz::CheckProblemAfterRead(problem);
  surface.CheckCompleteRun(problem.times.count());

  // The same problem through the exact well function and the forward
  // correction: a failure of its own kind, or a field whose times take no
  // dynamic memory. Small fields reach every path of it; the large ones
  // would add half to the fixed run's time.
  if (problem.nodes.count() * problem.wells.count() * problem.times.count() > kTheisTermsChecked) {
    return 0;
  }
  solution.problem.method = FieldMethod{.wellFunction = WellFunction::kTheis,
                                        .unconfinedCorrection = UnconfinedCorrection::kForward};
  try {
    const FieldCoefficients coefficients = PrepareField(problem);
    Field field = EmptyField(problem);
    fuzz::StartCountingAllocations();
    for (int t = 1; t <= problem.times.count(); ++t) {
      ComputeFieldTime(problem, coefficients, t, field);
    }
  } catch (const Failure& failure) {
    fuzz::StopCountingAllocations();
    fuzz::CheckFailure(failure);
    return 0;
  }
  fuzz::Expect(fuzz::StopCountingAllocations() == 0, "dynamic memory in a Theis field");
  return 0;
}
