// The problem a run works on, as it was read: the plot window, the aquifer,
// how the field is computed, the wells and boundaries, the evaluation times, the nodes and
// their grid numbering, the outline, the contour levels and the title. Every
// list is sized by what was read; what a kind of input file can hold is its
// reader's business alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/failure.h"
#include "model/field_method.h"
#include "model/list.h"
#include "model/node_list.h"
#include "model/real.h"

namespace drawdown {

// The world window of the plots and the steps of their ticks, in metres.
struct PlotWindow {
  Real xMin, xMax, yMin, yMax;
  Real xStep, yStep;
};

struct Aquifer {
  Integer type = 0;  // 1: unconfined; anything else: confined
  Real transmissivity;
  Real storativity;
  Real inverseThickness;  // factor of the unconfined correction
  // A leaky aquifer's leakage factor B, a length, above 0; 0 for an aquifer
  // that is not leaky, as a data file's never is. A leaky aquifer is
  // confined (type 0) and computed by Hantush's W(u, r/B).
  Real leakageFactor = 0.0;

  bool unconfined() const { return type == 1; }
  bool leaky() const { return leakageFactor != Real(0.0); }
};

// How the field is computed: chosen by the run, the defaults giving the
// field as it has always been.
struct FieldMethod {
  WellFunction wellFunction = WellFunction::kCooperJacob314;
  UnconfinedCorrection unconfinedCorrection = UnconfinedCorrection::kJacob;
};

// One step of a well's pumping schedule: from `start` on, until the next step
// starts, the well pumps `rate` (0 stops it, a negative rate injects).
struct RateStep {
  Real start;
  Real rate;
};

// The head lost to the flow into the well's screen, a·Q + b·Q·|Q| at the
// rate Q of the moment: b·Q² for a pumped well, with the rate's sign for an
// injected one. It is part of the drawdown in the well alone.
struct WellLoss {
  Real linear = 0.0;     // a
  Real quadratic = 0.0;  // b

  bool none() const { return linear == Real(0.0) && quadratic == Real(0.0); }
};

struct Well {
  Real x, y;
  // Positive: pumped. With an empty schedule the well pumps it from t = 0 on,
  // the single step {0, rate}: a data file's wells are all so.
  Real rate;
  // The rate as steps by increasing start, from 0 on; when given, it stands
  // for `rate`, which is then not read.
  List<RateStep> schedule = {};
  // The radius of the well's screen: a node closer to the well than this
  // takes the drawdown at the radius. 0: none, and a node on the well has no
  // value.
  Real radius = 0.0;
  WellLoss loss = {};
  // A scenario's name of the well, shown on the report's maps; empty for a
  // data file's, which are known by their numbers.
  std::string name = {};
};

// A straight boundary of the aquifer, the line through `a` and `b`: no flow
// across it (a barrier) or a head held at its undisturbed value (a river).
// The aquifer lies on the side of it that the wells are on.
enum class BoundaryKind : std::uint8_t { kNoFlow, kConstantHead };
struct Boundary {
  BoundaryKind kind = BoundaryKind::kNoFlow;
  Point a, b;
};

// The regional flow, whose part of the value at a point is its gradient ×
// the distance from `reference` along the flow's direction. A data file's
// flow goes along +x from x = 0: its part is gradient × x, computed so, bit
// for bit, down to the sign of a zero.
struct RegionalFlow {
  Real gradient = 0.0;
  bool alongX = true;  // a data file's form; the rest is a scenario's
  Real sine = 0.0;     // of the azimuth the flow goes towards, clockwise from +y
  Real cosine = 1.0;
  Point reference{.x = 0.0, .y = 0.0};

  Real At(const Point& at) const {
    if (alongX) return gradient * at.x;
    return gradient * (((at.x - reference.x) * sine) + ((at.y - reference.y) * cosine));
  }
  // At's value without its checks: the same where At does not fail, for a
  // value that is checked where it is used.
  double Unchecked(const Point& at) const {
    if (alongX) return gradient.value() * at.x.value();
    return gradient.value() * (((at.x.value() - reference.x.value()) * sine.value()) +
                               ((at.y.value() - reference.y.value()) * cosine.value()));
  }
};

// A drawdown measured at a point, in the problem's units.
struct MeasuredValue {
  Real time;
  Real drawdown;
};

// A place whose drawdown is followed over time, its curve (hydrograph)
// computed at the problem's curve times and at its own measured times. A
// point in a well stands at the well and takes the drawdown in it, with its
// losses (the well needs a radius).
struct ObservationPoint {
  std::string name;
  Point at = {};
  int well = 0;                       // the well it is in, from 1; 0 for a place in the aquifer
  List<MeasuredValue> measured = {};  // by increasing time, each time once
};

// What the maps contour: the value (the regional part plus the drawdown, as
// a data file's maps always have) or the wells' drawdown alone.
enum class MapQuantity { kValue, kDrawdown };

// The nodes form a structured grid numbered from 1 column by column: the
// node in column i and row j is node (i - 1) × rowCount + j.
struct GridNumbering {
  int cellColumnCount = 0;  // columns of cells: node columns minus one
  int rowCount = 0;         // nodes per column, the stride of the numbering
};

// Contour levels by a rule in place of a list, fixed once the field is
// known from the range the maps contour over every node and time: every
// multiple of `step`, or about `count` round levels.
struct LevelRule {
  double step = 0.0;  // above 0 for the rule of a step
  int count = 0;      // above 0 for the rule of a count
  // Where the rule was given and what names it there, for its failure once
  // the field is known, e.g. "scenario line 16, column 10: `levels` in [grid]".
  Location at;
  std::string source;
};

// At most `count` of a rule, and the most levels a step may give.
inline constexpr int kMaxLevelCount = 1000;
inline constexpr int kMaxStepLevels = 10000;

// The units of the problem's numbers by name, as the report writes them:
// a scenario's [units] (its rates turned into cubic lengths per time of
// these). A data file names none: its lengths are metres and its time unit
// its own (an empty `time`).
struct UnitNames {
  std::string length = "m";
  std::string time;
};

// The title block of the report's pages, each entry shown as it was given
// and only when given: none for a data file.
struct TitleBlock {
  std::string project;
  std::string client;
  std::string figure;
  std::string author;
  std::string date;

  bool empty() const {
    return project.empty() && client.empty() && figure.empty() && author.empty() && date.empty();
  }
};

struct Problem {
  PlotWindow window;
  Aquifer aquifer;
  RegionalFlow regional;
  MapQuantity map = MapQuantity::kValue;
  FieldMethod method;
  List<Well> wells;
  // None, one line, two parallel lines (a strip) or two lines meeting at
  // 180°/n (a wedge); drawdown/field_faults.h says what else is refused.
  List<Boundary> boundaries;
  List<Real> times;  // the evaluation times, in the order given
  // The points whose curves are computed, and the times common to their
  // curves (drawdown/curve_times.h): both empty for a data file.
  List<ObservationPoint> points;
  List<Real> curveTimes;
  NodeList nodes;
  GridNumbering grid;
  List<int> outline;  // node numbers, as given (the grid check vets them)
  List<Real> levels;  // the contour levels, in the order given
  // The rule that gives the levels once the field is known; empty when they
  // were listed, and once they are fixed.
  std::optional<LevelRule> levelRule;
  std::string title;
  // What the report's pages write of the problem beyond its numbers.
  UnitNames units;
  TitleBlock titleBlock;
};

}  // namespace drawdown
