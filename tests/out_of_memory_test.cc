// Memory that runs out is failure 203 at the site of the phase it ran out
// in, for a step on its own and for the run's screens.
#include "model/out_of_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "input/text_input.h"
#include "model/site.h"
#include "phases/run_phases.h"
#include "run_program.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

// One row: the site to fail at and the words for the step, then the address, detail and message
// that must come of them.
struct SiteCase {
  Site at;
  std::string doing;
  std::uint16_t segment;
  std::uint16_t offset;
  std::string detail;
  std::string message;
};

// The address packs the site: the segment's high byte is the phase and its low byte the time, so
// phase 04 at time 2 is 0402. The offset is the node or triangle, 18 as 0012 and 300 as 012C. The
// well shows only in the detail.
TEST(OutOfMemory, IsFailure203AtTheSiteSayingWhatWasBeingDone) {
  const SiteCase cases[] = {
      {Site{}, "reading the data file", 0x0000, 0x0000,
       "run: out of memory while reading the data file", "Runtime error 203 at 0000:0000.\r\n"},
      {Site{.phase = Phase::kDrawdown, .time = 2, .node = 18, .well = 3}, "computing the field",
       0x0402, 0x0012,
       "drawdown field, time 2, node 18, well 3: out of memory while computing the field",
       "Runtime error 203 at 0402:0012.\r\n"},
      {Site{.phase = Phase::kReport, .time = 5, .triangle = 300}, "making the PNG report", 0x0905,
       0x012C, "report, time 5, triangle 300: out of memory while making the PNG report",
       "Runtime error 203 at 0905:012C.\r\n"},
  };
  for (const SiteCase& c : cases) {
    // FailOnOutOfMemory is given only the words and the step, so the place can reach it only
    // through this global, which must be set before the call.
    site = c.at;
    try {
      // The step never returns; its declared int makes this the case of a step that gives a value.
      FailOnOutOfMemory(c.doing, []() -> int { throw std::bad_alloc(); });
      ADD_FAILURE() << c.detail << ": no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 203);
      EXPECT_EQ(failure.location().segment, c.segment) << c.detail;
      EXPECT_EQ(failure.location().offset, c.offset) << c.detail;
      EXPECT_EQ(failure.detail(), c.detail);
      EXPECT_EQ(failure.Message(), c.message);
      // The form that is handed its room must give the same text as the one without.
      Failure::MessageRoom room;
      EXPECT_EQ(failure.Message(room), c.message);
    }
  }
  // The global outlives this test, so it is put back to the default for whatever runs next in the
  // process.
  site = Site{};
}

// Only std::bad_alloc is turned into failure 203. A step's result comes back unchanged, and a
// Failure it throws itself passes through with its own code and detail.
TEST(OutOfMemory, LeavesWhatTheStepGivesAndItsOwnFailures) {
  EXPECT_EQ(FailOnOutOfMemory("adding", [] { return 2 + 3; }), 5);
  try {
    FailOnOutOfMemory("dividing", [] { throw Failure(kDivisionByZero, {0x0401, 5}, "zero"); });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kDivisionByZero);
    EXPECT_EQ(failure.detail(), "zero");
  }
}

// A surface whose InitGraph, and a keyboard whose ReadKey, runs out of
// memory at the given call (0: never).
class ShortSurface final : public Surface {
 public:
  explicit ShortSurface(int failingInitGraph) : failing_(failingInitGraph) {}
  void InitGraph() override {
    // The count goes up before it is compared, so calls are numbered from 1 and a failing number
    // of 0 is never met. The throw comes before the recorder hears of the call.
    if (++calls_ == failing_) throw std::bad_alloc();
    recorder_.InitGraph();
  }
  Integer GetMaxX() override { return recorder_.GetMaxX(); }
  Integer GetMaxY() override { return recorder_.GetMaxY(); }
  void MoveTo(Integer x, Integer y) override { recorder_.MoveTo(x, y); }
  void LineTo(Integer x, Integer y) override { recorder_.LineTo(x, y); }
  void SetTextStyle(Integer font, Integer direction, Integer size) override {
    recorder_.SetTextStyle(font, direction, size);
  }
  void SetTextJustify(Integer horizontal, Integer vertical) override {
    recorder_.SetTextJustify(horizontal, vertical);
  }
  void OutTextXY(Integer x, Integer y, std::string_view text) override {
    recorder_.OutTextXY(x, y, text);
  }
  void CloseGraph() override { recorder_.CloseGraph(); }

 private:
  RecordingSurface recorder_;
  int failing_;
  int calls_ = 0;
};

class ShortKeys final : public Keyboard {
 public:
  explicit ShortKeys(int failingReadKey) : failing_(failingReadKey) {}
  // A key is reported as waiting at every query, so no screen can hold up the test.
  bool KeyPressed() override { return true; }
  char ReadKey() override {
    if (++calls_ == failing_) throw std::bad_alloc();
    return 'q';
  }

 private:
  int failing_;
  int calls_ = 0;
};

// In each row one of the two call numbers is 0, so a single call fails and the expected place
// belongs to that call alone.
struct ScreenCase {
  const char* name;
  int failingInitGraph;
  int failingReadKey;
  std::uint16_t segment;
  std::string detail;
};

// The one-well example: the mesh screen, then maps of times 1 and 2. The
// plot frame opens the surface, so a screen that cannot be opened fails in
// the frame (05); the key wait shows the screen drawn before it, and fails
// at that screen's site (06 the mesh, 07 a map and its time).
TEST(OutOfMemory, EndsTheScreensAtTheScreenThatRanOut) {
  // Calls count screens: 1 is the mesh, 2 the map of time 1, 3 the map of time 2. That is why the
  // third key wait fails at 0702, with the time in the low byte, while the third frame still gives
  // 0500, which carries no time.
  const ScreenCase cases[] = {
      {"the mesh screen's frame", 1, 0, 0x0500,
       "plot frame: out of memory while drawing the screen"},
      {"the second map's frame", 3, 0, 0x0500,
       "plot frame: out of memory while drawing the screen"},
      {"the mesh screen's key wait", 0, 1, 0x0600,
       "mesh screen: out of memory while showing the screen"},
      {"the second map's key wait", 0, 3, 0x0702,
       "contour screen, time 2: out of memory while showing the screen"},
  };
  // The bytes are read once, unconverted, and kept outside the loop, so they outlive every input
  // opened on them.
  std::ifstream in(testing::SourceDir() / "examples" / "onewell.dat", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  for (const ScreenCase& c : cases) {
    // Each case needs a new surface and keyboard, since their call counts start at 0 and are not
    // reset.
    ShortSurface surface(c.failingInitGraph);
    ShortKeys keys(c.failingReadKey);
    TextInput input;
    input.OpenBytes(file.data(), file.size());
    try {
      // The result is of no interest: reaching the next line already means that the memory error
      // was lost.
      static_cast<void>(RunPhases(input, FieldMethod{}, surface, keys));
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 203) << c.name;
      EXPECT_EQ(failure.location().segment, c.segment) << c.name;
      // Neither a frame nor a key wait is at a node or triangle, so the offset stays 0.
      EXPECT_EQ(failure.location().offset, 0) << c.name;
      EXPECT_EQ(failure.detail(), c.detail) << c.name;
    }
  }
}

}  // namespace
}  // namespace drawdown
