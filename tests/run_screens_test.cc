// The run's screens on the recording surface: one screen per key wait, and
// the keys that end the run early.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "input/text_input.h"
#include "model/failure.h"
#include "phases/run_phases.h"
#include "run_program.h"
#include "testing/recording_surface.h"
#include "testing/scripted_keys.h"

namespace drawdown {
namespace {

std::string Example(const std::string& name) {
  std::ifstream in(testing::SourceDir() / "examples" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ScreenCase {
  std::string name;
  std::string keys;
  int screens;  // shown, each opened and closed again
  KeyWait end;  // how the last key wait ended
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class RunScreens : public ::testing::TestWithParam<ScreenCase> {};

// The one-well example has the mesh screen and two contour screens.
TEST_P(RunScreens, ShowsAScreenPerKeyWaitUntilEscape) {
  const ScreenCase& c = GetParam();
  const std::string file = Example("onewell.dat");
  RecordingSurface recorder;
  ScriptedKeys keys(c.keys);
  TextInput input;
  input.OpenBytes(file.data(), file.size());
  EXPECT_EQ(RunPhases(input, FieldMethod{}, recorder, keys), c.end);

  const auto& operations = recorder.operations();
  const auto count = [&](Operation::Kind kind) {
    return std::count_if(operations.begin(), operations.end(),
                         [kind](const Operation& op) { return op.kind == kind; });
  };
  EXPECT_EQ(count(Operation::Kind::kInitGraph), c.screens);
  EXPECT_EQ(count(Operation::Kind::kCloseGraph), c.screens);
  ASSERT_FALSE(operations.empty());
  EXPECT_EQ(operations.back().kind, Operation::Kind::kCloseGraph);
  const auto titles = std::count(operations.begin(), operations.end(),
                                 TextOp(319, 473, "DRAWDOWN AROUND MULTIPLE WELLS"));
  EXPECT_EQ(titles, c.screens - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RunScreens,
    ::testing::Values(ScreenCase{"AnyKeys", "ab", 3, KeyWait::kGoOn},
                      ScreenCase{"EscapeOnMesh", "\x1b", 1, KeyWait::kEscape},
                      ScreenCase{"EscapeOnFirstContour", "a\x1b", 2, KeyWait::kEscape},
                      // A cursor key's 0 leaves the mesh screen and its scan
                      // code the first contour screen at once.
                      ScreenCase{"CursorKeyLeavesTwo", std::string("\0H\x1b", 3), 3,
                                 KeyWait::kEscape},
                      ScreenCase{"ScanCodeEscape", std::string("\0\x1b", 2), 2, KeyWait::kEscape}),
    [](const ::testing::TestParamInfo<ScreenCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace drawdown
