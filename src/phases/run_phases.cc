#include "phases/run_phases.h"

#include <exception>
#include <latch>
#include <optional>
#include <utility>
#include <vector>

#include "contours/rule_levels.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "model/out_of_memory.h"
#include "model/run_size.h"
#include "parallel/blocks_on_cores.h"
#include "parallel/concurrent_steps.h"
#include "screens/contour_screen.h"
#include "screens/mesh_screen.h"

namespace drawdown {
namespace {

// Screen k: 0 the mesh, t the map of time t.
void DrawScreen(Surface& surface, const Solution& solution, int k) {
  FailOnOutOfMemory("drawing the screen", [&] {
    if (k == 0) {
      DrawMeshScreen(surface, solution.problem, solution.mesh);
    } else {
      DrawContourScreen(surface, solution.problem, solution.mesh, solution.field, k);
    }
  });
}

// The key wait shows the screen drawn before it: saves it where there is no window.
KeyWait ShowAndWait(Surface& surface, Keyboard& keyboard) {
  return FailOnOutOfMemory("showing the screen", [&] { return WaitForKey(surface, keyboard); });
}

// The steps of the field and the screens: step k computes time k of the
// field (k > 0) and then, ahead, draws screen k on a canvas of its own. A
// time whose field failed draws nothing: the run ends at that failure.
// Levels by rule need the whole field: then the steps compute the field
// alone, and the screens are drawn ahead by DrawAhead once the levels are
// fixed. Memory that runs out on a step's thread is a failure there, at the
// site of that thread's phase.
class FieldAndScreenSteps {
 public:
  FieldAndScreenSteps(Solution& solution, ScreensAhead* ahead)
      : solution_(solution),
        ahead_(ahead),
        levelsAfterField_(solution.problem.levelRule.has_value()),
        coefficients_(PrepareField(solution.problem)),
        times_(solution.problem.times.count()),
        fieldFailures_(static_cast<std::size_t>(times_) + 1),
        fieldComputed_(times_),
        canvases_(ahead != nullptr ? static_cast<std::size_t>(times_) + 1 : 0) {
    solution_.field = EmptyField(solution.problem);
  }

  int screens() const { return times_ + 1; }

  // The whole field at once, in blocks of nodes on every core, before the
  // steps start: the steps then only draw.
  void ComputeOnCores() {
    FailOnOutOfMemory("computing the drawdown field", [this] {
      ComputeFieldOnCores(solution_.problem, coefficients_, solution_.field, UsableCores());
    });
    fieldOnCores_ = true;
  }

  void Step(int k) {
    if (k > 0 && !fieldOnCores_ && !ComputeTime(k)) return;
    if (!levelsAfterField_) DrawAhead(k);
  }

  // Whether the screens are drawn ahead after the field, by DrawAhead.
  bool DrawnAfterField() const { return ahead_ != nullptr && levelsAfterField_; }

  void DrawAhead(int k) {
    if (ahead_ == nullptr) return;
    // Made by the thread that draws on it, which touches its pages first.
    Canvas& canvas = canvases_[static_cast<std::size_t>(k)].emplace();
    DrawScreen(canvas, solution_, k);
    ahead_->Encode(k, canvas);
  }

  bool FieldFailed(int t) const { return fieldFailures_[static_cast<std::size_t>(t)] != nullptr; }
  // Waits for every time of the field, on the steps' threads.
  void AwaitField() {
    if (!fieldOnCores_) fieldComputed_.wait();
  }
  // Rethrows the failure of the first time that failed.
  void RethrowFieldFailure() const {
    for (const std::exception_ptr& failure : fieldFailures_) {
      if (failure != nullptr) std::rethrow_exception(failure);
    }
  }

 private:
  bool ComputeTime(int t) {
    bool computed = true;
    try {
      FailOnOutOfMemory("computing the drawdown field", [&] {
        ComputeFieldTime(solution_.problem, coefficients_, t, solution_.field);
      });
    } catch (...) {
      fieldFailures_[static_cast<std::size_t>(t)] = std::current_exception();
      computed = false;
    }
    fieldComputed_.count_down();
    return computed;
  }

  Solution& solution_;
  ScreensAhead* ahead_;
  bool levelsAfterField_;
  FieldCoefficients coefficients_;
  int times_;
  std::vector<std::exception_ptr> fieldFailures_;
  std::latch fieldComputed_;
  std::vector<std::optional<Canvas>> canvases_;
  bool fieldOnCores_ = false;
};

}  // namespace

Solution PrepareSolution(TextInput& input, const FieldMethod& method) {
  Solution solution;
  solution.problem =
      FailOnOutOfMemory("reading the data file", [&input] { return ReadDataFile(input); });
  solution.problem.method = method;
  return PrepareSolution(std::move(solution.problem));
}

Solution PrepareSolution(Problem problem) {
  Solution solution;
  solution.problem = std::move(problem);
  // Before anything is made for it: a problem too large is refused whole.
  RefuseOversizedRun(solution.problem.nodes.count(), solution.problem.times.count());
  FailOnOutOfMemory("checking the grid", [&solution] { CheckGrid(solution.problem); });
  // The mesh is the grid's numbering: it takes no memory, so it cannot run out.
  solution.mesh = BuildMesh(solution.problem);
  return solution;
}

KeyWait FieldAndScreens(Solution& solution, Surface& surface, Keyboard& keyboard,
                        const std::function<void()>& fieldDone, ScreensAhead* ahead) {
  // Made in place, the steps last: they hold on to the others until their
  // threads are joined.
  std::optional<FieldAndScreenSteps> work;
  const auto step = [&work](int k) { work->Step(k); };
  std::optional<ConcurrentSteps> steps;
  FailOnOutOfMemory("computing the drawdown field", [&] { work.emplace(solution, ahead); });
  // A large field fails here, before any screen is drawn ahead, as the
  // steps' first failure would.
  if (FieldSuitsCores(solution.problem)) work->ComputeOnCores();
  FailOnOutOfMemory("computing the drawdown field",
                    [&] { steps.emplace(work->screens(), step, ahead != nullptr); });
  if (ahead != nullptr) {
    work->AwaitField();
  } else {
    // One after the other, the field's times come first, up to the first
    // that fails, as a loop over them would.
    for (int t = 1; t < work->screens(); ++t) {
      steps->Finish(t);
      if (work->FieldFailed(t)) break;
    }
  }
  work->RethrowFieldFailure();
  // Once, with the whole field, before any map or data file uses them.
  FailOnOutOfMemory("computing the drawdown field",
                    [&solution] { FixRuleLevels(solution.problem, solution.field); });
  // Last, so its threads are joined before the others go.
  const auto drawAhead = [&work](int k) { work->DrawAhead(k); };
  std::optional<ConcurrentSteps> drawing;
  if (work->DrawnAfterField()) {
    FailOnOutOfMemory("drawing the screen",
                      [&] { drawing.emplace(work->screens(), drawAhead, true); });
  }
  fieldDone();
  for (int k = 0; k < work->screens(); ++k) {
    if (ahead != nullptr) {
      FailOnOutOfMemory("starting the screen", [ahead, k] { ahead->Start(k); });
      steps->Finish(k);
      if (drawing) drawing->Finish(k);
      ahead->Take(k);
    } else {
      if (k == 0) steps->Finish(0);
      DrawScreen(surface, solution, k);
    }
    if (ShowAndWait(surface, keyboard) == KeyWait::kEscape) return KeyWait::kEscape;
  }
  return KeyWait::kGoOn;
}

KeyWait RunPhases(TextInput& input, const FieldMethod& method, Surface& surface,
                  Keyboard& keyboard) {
  Solution solution = PrepareSolution(input, method);
  return FieldAndScreens(solution, surface, keyboard, [] {});
}

}  // namespace drawdown
