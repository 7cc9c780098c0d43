#include "scenario/scenario_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "drawdown/curve_times.h"
#include "drawdown/field_faults.h"
#include "drawdown/point_curves.h"
#include "export/geojson.h"
#include "export/shortest_number.h"
#include "model/failure.h"
#include "model/field_method.h"
#include "model/real.h"
#include "model/run_size.h"
#include "scenario/measured_csv.h"
#include "scenario/scenario_units.h"
#include "scenario/toml.h"
#include "scenario/wells_csv.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

using Keys = std::span<const std::string_view>;

constexpr std::array<std::string_view, 15> kTopKeys{
    "title", "well_function", "crs",        "map",    "times",       "units",  "aquifer", "wells",
    "grid",  "regional_flow", "boundaries", "points", "curve_times", "report", "fit"};
constexpr std::array<std::string_view, 5> kFitKeys{"free", "start", "bounds", "method", "result"};
// What the fitted scenario's [fit.result] holds, read back and passed over.
constexpr std::array<std::string_view, 8> kFitResultKeys{
    "converged",   "points",      "rmse",           "standard_error",
    "interval_95", "correlation", "not_determined", "used"};
constexpr std::array<std::string_view, 3> kUnitKeys{"length", "time", "rate"};
constexpr std::array<std::string_view, 8> kAquiferKeys{
    "type",       "transmissivity", "storativity", "thickness", "inverse_thickness",
    "unconfined", "leakage_factor", "resistance"};
constexpr std::array<std::string_view, 3> kAquiferTypes{"confined", "unconfined", "leaky"};
constexpr std::array<std::string_view, 7> kWellKeys{"name",     "x",      "y",   "rate",
                                                    "schedule", "radius", "loss"};
constexpr std::array<std::string_view, 5> kPointKeys{"name", "x", "y", "well", "measured"};
constexpr std::array<std::string_view, 2> kBoundaryKeys{"type", "through"};
constexpr std::array<std::string_view, 2> kBoundaryTypes{"no-flow", "constant-head"};
constexpr std::array<std::string_view, 4> kRangeKeys{"from", "to", "count", "spacing"};
constexpr std::array<std::string_view, 3> kRegionalFlowKeys{"gradient", "direction", "reference"};
constexpr std::array<std::string_view, 2> kMapNames{"drawdown", "value"};
constexpr std::array<std::string_view, 8> kGridKeys{"x",    "y",      "spacing", "columns",
                                                    "rows", "levels", "nodes",   "outline"};
constexpr std::array<std::string_view, 2> kLevelRuleKeys{"step", "count"};
constexpr std::array<std::string_view, 5> kReportKeys{"project", "client", "figure", "author",
                                                      "date"};

// Edits (insertions, deletions, substitutions) that turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The known key nearest to `key`, the first of equals.
std::string_view NearestKey(std::string_view key, Keys known) {
  return *std::min_element(known.begin(), known.end(),
                           [key](std::string_view a, std::string_view b) {
                             return EditDistance(key, a) < EditDistance(key, b);
                           });
}

// What the node holds, with its article, as a message says it.
std::string_view TypeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// One position of the file, as a failure's location and its detail.
Location LocationOf(const toml::source_position& at) {
  const auto word = [](toml::source_index value) {
    return static_cast<std::uint16_t>(std::min<toml::source_index>(value, UINT16_MAX));
  };
  return Location{.segment = word(at.line), .offset = word(at.column)};
}

[[noreturn]] void Fail(const toml::source_position& at, const std::string& what) {
  throw Failure(kScenarioUnreadable, LocationOf(at),
                "scenario line " + std::to_string(at.line) + ", column " +
                    std::to_string(at.column) + ": " + what);
}

[[noreturn]] void Fail(const toml::node& at, const std::string& what) {
  Fail(at.source().begin, what);
}

// The pieces of a message joined: out of line, so that a message costs the
// web page's code its call alone.
[[gnu::noinline]] std::string Message(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

// A table of the file and what the messages call it.
struct Section {
  const toml::table& table;
  std::string name;  // e.g. "[aquifer]"

  std::string Key(std::string_view key) const { return Backticked(key) + " in " + name; }
};

// Every key of `section` is one of `known`.
void CheckKeys(const Section& section, Keys known) {
  for (const auto& [key, node] : section.table) {
    const std::string_view name = key.str();
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    std::string what = "unknown key " + section.Key(name);
    if (name == "times" && section.name != "the file's top") {
      what += ": the times are the run's, a key at the file's top, before its first table";
    } else {
      what += "; did you mean " + Backticked(NearestKey(name, known)) + "?";
    }
    Fail(key.source().begin, what);
  }
}

const toml::node& Required(const Section& section, std::string_view key) {
  const toml::node* node = section.table.get(key);
  if (node == nullptr) Fail(section.table, "missing key " + section.Key(key));
  return *node;
}

[[noreturn]] void FailType(const toml::node& node, const std::string& key, std::string_view type) {
  Fail(node, key + " must be " + std::string(type) + ", not " + std::string(TypeName(node)));
}

// A number the program's reals hold: finite, at most kRealMax in magnitude.
// An integer is taken as the double nearest it, which toml++'s value<double>
// refuses to give for one beyond 2^53 that a double does not hold exactly.
double Number(const toml::node& node, const std::string& key) {
  if (!node.is_number()) FailType(node, key, "a number");
  const double value =
      node.is_integer() ? static_cast<double>(*node.value<std::int64_t>()) : *node.value<double>();
  if (!std::isfinite(value) || std::fabs(value) > kRealMax) {
    Fail(node, key + " is beyond 1.7e38, the largest magnitude a number may have");
  }
  return value;
}

double Positive(const toml::node& node, const std::string& key) {
  const double value = Number(node, key);
  if (value <= 0.0) Fail(node, key + " must be above 0");
  return value;
}

std::int64_t Count(const toml::node& node, const std::string& key) {
  if (!node.is_integer()) FailType(node, key, "an integer");
  return node.value<std::int64_t>().value();
}

std::string_view String(const toml::node& node, const std::string& key) {
  if (!node.is_string()) FailType(node, key, "a string");
  return node.ref<std::string>();
}

const toml::table& Table(const toml::node& node, const std::string& key) {
  if (!node.is_table()) FailType(node, key, "a table");
  return *node.as_table();
}

const toml::array& Array(const toml::node& node, const std::string& key) {
  if (!node.is_array()) FailType(node, key, "an array");
  return *node.as_array();
}

std::vector<double> Numbers(const toml::array& array, const std::string& key) {
  std::vector<double> values;
  for (const toml::node& entry : array) values.push_back(Number(entry, key));
  return values;
}

// A choice of `names` by its name, or the failure that lists them.
template <typename Choice>
Choice Chosen(const toml::node& node, const std::string& key, std::optional<Choice> choice,
              const std::string& names) {
  if (!choice) {
    Fail(node,
         "unknown " + key + " " + Quoted(std::string(String(node, key))) + ", known: " + names);
  }
  return *choice;
}

template <std::size_t kCount>
std::string Joined(const std::array<std::string_view, kCount>& names) {
  std::string joined;
  for (const std::string_view name : names)
    joined += (joined.empty() ? "" : ", ") + std::string(name);
  return joined;
}

// A step of 1, 2 or 5 × 10ⁿ that gives the span 4 to 10 intervals.
double TickStep(double span) {
  const double power = std::pow(10.0, std::floor(std::log10(span / 10.0)));
  for (const double multiple : {1.0, 2.0, 5.0}) {
    if (span / (multiple * power) <= 10.0) return multiple * power;
  }
  return 10.0 * power;
}

// The sine and cosine of an azimuth in degrees; exact at the multiples of
// 90°, where those of the angle in radians are off by a rounding (the cosine
// of 90° would be 6e-17).
std::pair<double, double> SineAndCosine(double degrees) {
  double turned = std::fmod(degrees, 360.0);  // exact
  if (turned < 0.0) turned += 360.0;
  if (std::fmod(turned, 90.0) == 0.0) {
    constexpr std::array<std::pair<double, double>, 4> kQuarters{
        {{0.0, 1.0}, {1.0, 0.0}, {0.0, -1.0}, {-1.0, 0.0}}};
    return kQuarters[static_cast<std::size_t>(turned / 90.0) % 4];
  }
  const double radians = degrees * (std::numbers::pi / 180.0);
  return {std::sin(radians), std::cos(radians)};
}

// "(x, y)", the numbers as they read back.
std::string PointText(const Point& at) {
  std::string text = "(";
  AppendShortest(text, at.x.value());
  text += ", ";
  AppendShortest(text, at.y.value());
  return text + ")";
}

// The node at a place: the nearest within a tolerance of a millionth of the
// grid's smallest spacing between neighbours, the first of nodes at one
// place. Each point looks at every node, which keeps the page's code small:
// an outline of 4000 points on a million nodes takes seconds. The finder
// keeps the nodes listed, so that a lattice's are computed once, not once a
// point; the field's table is not yet made.
class NodeFinder {
 public:
  NodeFinder(const NodeList& nodes, const GridNumbering& grid)
      : nodes_(Listed(nodes)), tolerance_(1e-6 * SmallestSpacing(nodes_, grid)) {}

  // The node at `at`, 0 for none. Most nodes are further off in x or y
  // alone, which is quicker to see than their distance.
  int At(const Point& at) const {
    int found = 0;
    double foundDistance = 0.0;
    for (int n = 1; n <= nodes_.count(); ++n) {
      const Point& node = nodes_[n];
      if (std::fabs(node.x.value() - at.x.value()) > tolerance_ ||
          std::fabs(node.y.value() - at.y.value()) > tolerance_) {
        continue;
      }
      const double distance = Distance(node, at);
      if (distance <= tolerance_ && (found == 0 || distance < foundDistance)) {
        found = n;
        foundDistance = distance;
      }
    }
    return found;
  }

  // The node nearest `at`, the first of equals; 0 without nodes.
  int Nearest(const Point& at) const {
    int nearest = 0;
    double nearestDistance = 0.0;
    for (int n = 1; n <= nodes_.count(); ++n) {
      const double distance = Distance(nodes_[n], at);
      if (nearest == 0 || distance < nearestDistance) {
        nearest = n;
        nearestDistance = distance;
      }
    }
    return nearest;
  }

 private:
  static List<Point> Listed(const NodeList& nodes) {
    List<Point> listed(nodes.count());
    for (int n = 1; n <= nodes.count(); ++n) listed[n] = nodes[n];
    return listed;
  }

  static double Distance(const Point& a, const Point& b) {
    return std::hypot(a.x.value() - b.x.value(), a.y.value() - b.y.value());
  }

  // The least distance above 0 between neighbours in a column or a row; 0
  // when every node lies at one place.
  static double SmallestSpacing(const List<Point>& nodes, const GridNumbering& grid) {
    const int rows = grid.rowCount;
    double smallest = 0.0;
    const auto take = [&](int a, int b) {
      const double distance = Distance(nodes[a], nodes[b]);
      if (distance > 0.0 && (smallest == 0.0 || distance < smallest)) smallest = distance;
    };
    for (int n = 1; n <= nodes.count(); ++n) {
      if ((n - 1) % rows != rows - 1) take(n, n + 1);
      if (n + rows <= nodes.count()) take(n, n + rows);
    }
    return smallest;
  }

  List<Point> nodes_;
  double tolerance_;
};

// The units of the file's numbers.
struct Units {
  std::string length = "m";
  std::string time = "d";
  std::string rate = "m3/d";
};

// One read of one scenario: each section of the file in turn into the
// problem.
class ScenarioReader {
 public:
  explicit ScenarioReader(const FileFetcher& fetch) : fetch_(fetch) {}

  Scenario Read(const toml::table& root) {
    const Section top{root, "the file's top"};
    CheckKeys(top, kTopKeys);
    ReadTop(top);
    if (const toml::node* units = root.get("units"))
      ReadUnits(Section{Table(*units, top.Key("units")), "[units]"});
    ReadAquifer(Section{Table(Required(top, "aquifer"), top.Key("aquifer")), "[aquifer]"});
    ReadWells(Required(top, "wells"), top.Key("wells"));
    if (const toml::node* boundaries = root.get("boundaries")) {
      ReadBoundaries(*boundaries, top.Key("boundaries"));
    }
    PlaceFieldFault();
    ReadTimes(Required(top, "times"), top.Key("times"));
    ReadGrid(Section{Table(Required(top, "grid"), top.Key("grid")), "[grid]"});
    ReadMap(top);
    // After the times, which the curves' default times span, and the wells,
    // which a point may be in.
    ReadPoints(top);
    // After the grid, whose centre is the reference unless one is given.
    if (const toml::node* flow = root.get("regional_flow")) {
      ReadRegionalFlow(Section{Table(*flow, top.Key("regional_flow")), "[regional_flow]"});
    }
    if (const toml::node* report = root.get("report")) {
      ReadReport(Section{Table(*report, top.Key("report")), "[report]"});
    }
    KeepShownNames();
    if (const toml::node* fit = root.get("fit")) {
      ReadFit(Section{Table(*fit, top.Key("fit")), "[fit]"});
    } else {
      scenario_.fit.free = DefaultFree();
    }
    return std::move(scenario_);
  }

 private:
  Problem& problem() { return scenario_.problem; }
  const Problem& problem() const { return scenario_.problem; }

  void ReadTop(const Section& top) {
    if (const toml::node* title = top.table.get("title")) {
      problem().title = String(*title, top.Key("title"));
    }
    problem().method = FieldMethod{.wellFunction = WellFunction::kTheis,
                                   .unconfinedCorrection = UnconfinedCorrection::kForward};
    if (const toml::node* function = top.table.get("well_function")) {
      wellFunction_ = function;
      const std::string key = top.Key("well_function");
      problem().method.wellFunction = Chosen(
          *function, key, WellFunctionNamed(String(*function, key)), Joined(kWellFunctionNames));
    }
    if (const toml::node* crs = top.table.get("crs")) {
      const std::string_view code = String(*crs, top.Key("crs"));
      const std::string_view problemText = CrsCodeProblem(code);
      if (!problemText.empty()) Fail(*crs, top.Key("crs") + ": " + std::string(problemText));
      scenario_.crs = code;
    }
  }

  // A unit of `section`'s `key`, checked by `known`, or the default.
  template <typename Known>
  void ReadUnit(const Section& section, std::string_view key, Known known, const std::string& names,
                std::string& unit) {
    const toml::node* node = section.table.get(key);
    if (node == nullptr) return;
    const std::string name = section.Key(key);
    const std::string_view given = String(*node, name);
    if (!known(given)) {
      Fail(*node,
           "unknown unit " + Quoted(std::string(given)) + " for " + name + ", known: " + names);
    }
    unit = given;
  }

  void ReadUnits(const Section& units) {
    CheckKeys(units, kUnitKeys);
    ReadUnit(units, "length", MetresIn, LengthUnitNames(), units_.length);
    ReadUnit(units, "time", SecondsIn, TimeUnitNames(), units_.time);
    ReadUnit(units, "rate", CubicMetresPerSecondIn, RateUnitNames(), units_.rate);
  }

  // The title block's entries, each shown as given. A date may also be a
  // TOML date (`date = 2026-12-25`), shown as YYYY-MM-DD; it is not checked
  // further, as a report may be dated "December 2026" or "draft".
  void ReadReport(const Section& report) {
    CheckKeys(report, kReportKeys);
    TitleBlock& block = problem().titleBlock;
    const std::pair<std::string_view, std::string*> entries[] = {{"project", &block.project},
                                                                 {"client", &block.client},
                                                                 {"figure", &block.figure},
                                                                 {"author", &block.author}};
    for (const auto& [key, entry] : entries) {
      if (const toml::node* node = report.table.get(key)) *entry = String(*node, report.Key(key));
    }
    if (const toml::node* date = report.table.get("date")) block.date = DateText(*date, report);
  }

  static std::string DateText(const toml::node& node, const Section& report) {
    if (const auto* date = node.as_date()) {
      char text[16];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date->get().year),
                    static_cast<int>(date->get().month), static_cast<int>(date->get().day));
      return text;
    }
    if (!node.is_string()) FailType(node, report.Key("date"), "a string or a date");
    return std::string(String(node, report.Key("date")));
  }

  // The wells' names and the units, for the pages that show them.
  void KeepShownNames() {
    for (int w = 1; w <= problem().wells.count(); ++w) {
      problem().wells[w].name = wellNames_[static_cast<std::size_t>(w) - 1];
    }
    problem().units = UnitNames{.length = units_.length, .time = units_.time};
  }

  void ReadAquifer(const Section& section) {
    CheckKeys(section, kAquiferKeys);
    Aquifer& aquifer = problem().aquifer;
    const toml::node& type = Required(section, "type");
    const std::string_view typeName = String(type, section.Key("type"));
    if (std::find(kAquiferTypes.begin(), kAquiferTypes.end(), typeName) == kAquiferTypes.end()) {
      Fail(type, "unknown " + section.Key("type") + " " + Quoted(std::string(typeName)) +
                     ", known: " + Joined(kAquiferTypes));
    }
    aquifer.type = typeName == "unconfined" ? 1 : 0;
    aquifer.transmissivity =
        Positive(Required(section, "transmissivity"), section.Key("transmissivity"));
    aquifer.storativity = Positive(Required(section, "storativity"), section.Key("storativity"));
    aquifer.inverseThickness = InverseThickness(section, aquifer.unconfined());
    aquifer.leakageFactor = LeakageFactor(section, typeName, aquifer.transmissivity.value());
    if (const toml::node* resistance = section.table.get("resistance");
        aquifer.leaky() && resistance) {
      scenario_.resistance = Number(*resistance, section.Key("resistance"));
    }
    if (aquifer.leaky()) RefuseLineForLeaky();
    if (const toml::node* correction = section.table.get("unconfined")) {
      const std::string key = section.Key("unconfined");
      problem().method.unconfinedCorrection =
          Chosen(*correction, key, UnconfinedCorrectionNamed(String(*correction, key)),
                 Joined(kUnconfinedCorrectionNames));
    }
  }

  // A leaky aquifer's B: `leakage_factor`, or √(T c) of its confining
  // layer's `resistance` c; 0 for another type, which takes neither.
  static double LeakageFactor(const Section& section, std::string_view type,
                              double transmissivity) {
    const toml::node* factor = section.table.get("leakage_factor");
    const toml::node* resistance = section.table.get("resistance");
    if (type != "leaky") {
      if (const toml::node* given = factor != nullptr ? factor : resistance) {
        const std::string_view key = factor != nullptr ? "leakage_factor" : "resistance";
        Fail(*given, Message({section.Key(key), " is for a leaky aquifer, not a type ",
                              Quoted(std::string(type))}));
      }
      return 0.0;
    }
    if (factor != nullptr && resistance != nullptr) {
      Fail(*resistance, Message({section.Key("resistance"),
                                 " and `leakage_factor` both set the "
                                 "leakage (B = √(T c)): give one"}));
    }
    if (factor != nullptr) return Positive(*factor, section.Key("leakage_factor"));
    if (resistance == nullptr) {
      Fail(section.table,
           Message({"a leaky ", section.name, " needs `leakage_factor` (B) or `resistance` (c)"}));
    }
    const double c = Positive(*resistance, section.Key("resistance"));
    const double b = std::sqrt(transmissivity * c);
    if (!(b > 0.0 && b <= kRealMax)) {
      Fail(*resistance, Message({section.Key("resistance"),
                                 " gives a leakage factor √(T c) beyond the numbers' range"}));
    }
    return b;
  }

  // A leaky aquifer is Theis's with leakage: the file's well function, when
  // it names one, must be theis.
  void RefuseLineForLeaky() {
    if (wellFunction_ == nullptr || problem().method.wellFunction == WellFunction::kTheis) return;
    Fail(*wellFunction_,
         "`well_function` in the file's top: a leaky aquifer is computed by Hantush's W(u, r/B), "
         "which has no straight-line form like the Cooper-Jacob line's: give theis");
  }

  // 1 / thickness, or inverse_thickness as given; an unconfined aquifer
  // needs one of them.
  static double InverseThickness(const Section& section, bool unconfined) {
    const toml::node* thickness = section.table.get("thickness");
    const toml::node* inverse = section.table.get("inverse_thickness");
    if (thickness != nullptr && inverse != nullptr) {
      Fail(*inverse, section.Key("inverse_thickness") + " stands for " + Backticked("thickness") +
                         ": give one of them");
    }
    if (inverse != nullptr) return Number(*inverse, section.Key("inverse_thickness"));
    if (thickness != nullptr) return 1.0 / Positive(*thickness, section.Key("thickness"));
    if (unconfined) Required(section, "thickness");
    return 0.0;
  }

  // The wells as tables of the file, or as rows of the CSV file it names.
  void ReadWells(const toml::node& node, const std::string& key) {
    if (node.is_array()) {
      ReadWellTables(*node.as_array());
    } else if (node.is_string()) {
      ReadWellsFile(node, key);
    } else {
      FailType(node, key, "an array of tables or a CSV file's name");
    }
  }

  void ReadWellTables(const toml::array& wells) {
    problem().wells = List<Well>(static_cast<int>(wells.size()));
    const double rateFactor = RateFactor(units_.rate, units_.length, units_.time);
    std::map<std::string, toml::source_position, std::less<>> names;
    for (std::size_t w = 0; w < wells.size(); ++w) {
      const Section section{Table(wells[w], "well " + std::to_string(w + 1) + " of `wells`"),
                            "well " + std::to_string(w + 1) + " of [[wells]]"};
      CheckKeys(section, kWellKeys);
      const toml::node& nameNode = Required(section, "name");
      const std::string_view name = String(nameNode, section.Key("name"));
      const auto [first, added] = names.emplace(name, nameNode.source().begin);
      wellNames_.emplace_back(name);
      if (!added) {
        Fail(nameNode, "two wells named " + Quoted(std::string(name)) + ", the first at line " +
                           std::to_string(first->second.line));
      }
      Well& well = problem().wells[static_cast<int>(w) + 1];
      const toml::node& x = Required(section, "x");
      well.x = Number(x, section.Key("x"));
      well.y = Number(Required(section, "y"), section.Key("y"));
      wellPlaces_.push_back(WellPlaces{.x = &x, .radius = nullptr, .loss = nullptr, .steps = {}});
      ReadRate(section, rateFactor, well);
      ReadWellItself(section, well);
    }
  }

  // `rate`, or the `schedule` that stands for it.
  void ReadRate(const Section& section, double rateFactor, Well& well) {
    const toml::node* rate = section.table.get("rate");
    const toml::node* schedule = section.table.get("schedule");
    if (rate != nullptr && schedule != nullptr) {
      Fail(*schedule,
           Message({section.Key("schedule"), " and `rate` both set the rate: give one"}));
    }
    if (rate == nullptr && schedule == nullptr) {
      Fail(section.table, Message({section.name, " needs `rate` or `schedule`"}));
    }
    if (rate != nullptr) {
      well.rate = Number(*rate, section.Key("rate")) * rateFactor;
      return;
    }
    well.schedule = Schedule(*schedule, section.Key("schedule"), rateFactor);
    // What shows a well's rate (the report, the GeoJSON) shows its first step's.
    well.rate = well.schedule[1].rate;
  }

  // `[[start, rate], …]`: at least one step, the starts from 0 on, each
  // after the one before; the steps' places kept for the field's faults.
  List<RateStep> Schedule(const toml::node& node, const std::string& key, double rateFactor) {
    const toml::array& steps = Array(node, key);
    if (steps.empty()) Fail(node, Message({key, " must hold at least one step [start, rate]"}));
    List<RateStep> schedule(static_cast<int>(steps.size()));
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const std::string what = Message({"step ", std::to_string(k + 1), " of ", key});
      const std::vector<double> pair = Numbers(Array(steps[k], what), what);
      if (pair.size() != 2) Fail(steps[k], Message({what, " must be two numbers, start and rate"}));
      if (k == 0 && pair[0] < 0.0) {
        Fail(steps[k], Message({what, " starts before 0"}));
      }
      if (k > 0 && !(pair[0] > schedule[static_cast<int>(k)].start.value())) {
        Fail(steps[k], Message({what, " must start after step ", std::to_string(k)}));
      }
      schedule[static_cast<int>(k) + 1] = RateStep{.start = pair[0], .rate = pair[1] * rateFactor};
      wellPlaces_.back().steps.push_back(&steps[k]);
    }
    return schedule;
  }

  // The well's `radius` and its `loss` coefficients, both optional.
  void ReadWellItself(const Section& section, Well& well) {
    WellPlaces& places = wellPlaces_.back();
    if (const toml::node* radius = section.table.get("radius")) {
      places.radius = radius;
      well.radius = Positive(*radius, section.Key("radius"));
    }
    if (const toml::node* loss = section.table.get("loss")) {
      places.loss = loss;
      const std::string key = section.Key("loss");
      const std::vector<double> pair = Numbers(Array(*loss, key), key);
      if (pair.size() != 2)
        Fail(*loss, Message({key, " must be two numbers, a and b of a·Q + b·Q²"}));
      if (pair[0] < 0.0 || pair[1] < 0.0) Fail(*loss, Message({key, " must be 0 or more"}));
      well.loss = WellLoss{.linear = pair[0], .quadratic = pair[1]};
    }
  }

  // The `[[boundaries]]` tables: each a `type` and the two points it runs `through`.
  void ReadBoundaries(const toml::node& node, const std::string& key) {
    if (!node.is_array()) FailType(node, key, "an array of tables");
    const toml::array& tables = *node.as_array();
    problem().boundaries = List<Boundary>(static_cast<int>(tables.size()));
    for (std::size_t b = 0; b < tables.size(); ++b) {
      const std::string number = std::to_string(b + 1);
      const Section section{Table(tables[b], Message({"boundary ", number, " of `boundaries`"})),
                            Message({"boundary ", number, " of [[boundaries]]"})};
      CheckKeys(section, kBoundaryKeys);
      Boundary& boundary = problem().boundaries[static_cast<int>(b) + 1];
      const toml::node& type = Required(section, "type");
      const std::string typeKey = section.Key("type");
      const std::string_view typeName = String(type, typeKey);
      std::optional<BoundaryKind> kind;
      if (typeName == "no-flow") kind = BoundaryKind::kNoFlow;
      if (typeName == "constant-head") kind = BoundaryKind::kConstantHead;
      boundary.kind = Chosen(type, typeKey, kind, Joined(kBoundaryTypes));
      const toml::node& through = Required(section, "through");
      const std::string throughKey = section.Key("through");
      const toml::array& points = Array(through, throughKey);
      if (points.size() != 2) {
        Fail(through, Message({throughKey, " must be two points, [[x, y], [x, y]]"}));
      }
      boundary.a = Coordinates(points[0], Message({"point 1 of ", throughKey}));
      boundary.b = Coordinates(points[1], Message({"point 2 of ", throughKey}));
      if (boundary.a.x == boundary.b.x && boundary.a.y == boundary.b.y) {
        Fail(through, Message({throughKey,
                               ": its two points are the same point, so it has no "
                               "line"}));
      }
      throughPlaces_.push_back(&through);
    }
  }

  // What the field refuses of the wells and boundaries, at the key it
  // concerns: a well's `x` (or the `wells` that named its CSV file), the
  // step of its `schedule`, its `radius` or `loss`; a boundary's `through`.
  void PlaceFieldFault() {
    const std::optional<FieldFault> fault = FindFieldFault(problem());
    if (!fault) return;
    const int index = fault->index;
    const bool well = fault->subject == FieldFault::Subject::kWell;
    const std::string name = Message({well ? "well " : "boundary ", std::to_string(index)});
    std::string_view reason = fault->reason;
    // The key names the subject already.
    if (reason.starts_with(name + ": ")) reason.remove_prefix(name.size() + 2);
    if (!well) {
      Fail(*throughPlaces_[static_cast<std::size_t>(index) - 1],
           Message({"`through` in ", name, " of [[boundaries]]: ", reason}));
    }
    const WellPlaces& places = wellPlaces_[static_cast<std::size_t>(index) - 1];
    if (wellsFile_) Fail(*places.x, Message({"`wells` in the file's top: ", reason}));
    const toml::node* at = places.x;
    std::string_view key = "x";
    if (fault->part == FieldFault::Part::kRadius && places.radius != nullptr) {
      at = places.radius;
      key = "radius";
    } else if (fault->part == FieldFault::Part::kLoss && places.loss != nullptr) {
      at = places.loss;
      key = "loss";
    } else if (fault->part == FieldFault::Part::kSchedule && fault->step >= 1 &&
               static_cast<std::size_t>(fault->step) <= places.steps.size()) {
      at = places.steps[static_cast<std::size_t>(fault->step) - 1];
      key = "schedule";
    }
    Fail(*at, Message({Backticked(key), " in ", name, " of [[wells]]: ", reason}));
  }

  // The wells of the CSV file `node` names, checked as the tables are: a
  // fault of the file is at `node`, the detail giving the file's position.
  void ReadWellsFile(const toml::node& node, const std::string& key) {
    const std::string name(String(node, key));
    if (name.empty()) Fail(node, key + " must name a CSV file, not be empty");
    const NamedFile file =
        fetch_ ? fetch_(name) : NamedFile{.bytes = {}, .problem = "no other file is read here"};
    if (!file.problem.empty()) {
      Fail(node, key + ": " + Quoted(name) + " could not be read: " + file.problem);
    }
    const WellsCsv csv = ReadWellsCsv(file.bytes);
    if (csv.fault) {
      Fail(node, key + ": " + Quoted(name) + " line " + std::to_string(csv.fault->line) +
                     ", column " + std::to_string(csv.fault->column) + ": " + csv.fault->what);
    }
    problem().wells = List<Well>(static_cast<int>(csv.wells.size()));
    const double rateFactor = RateFactor(units_.rate, units_.length, units_.time);
    wellsFile_ = true;
    for (std::size_t w = 0; w < csv.wells.size(); ++w) {
      wellPlaces_.push_back(
          WellPlaces{.x = &node, .radius = nullptr, .loss = nullptr, .steps = {}});
      Well& well = problem().wells[static_cast<int>(w) + 1];
      well.x = csv.wells[w].x;
      well.y = csv.wells[w].y;
      well.rate = csv.wells[w].rate * rateFactor;
      wellNames_.push_back(csv.wells[w].name);
    }
  }

  void ReadTimes(const toml::node& node, const std::string& key) {
    std::vector<double> times;
    if (node.is_table()) {
      times = MapTimeRange(Section{*node.as_table(), key});
    } else if (node.is_array()) {
      times = Numbers(*node.as_array(), key);
    } else {
      FailType(node, key, "an array or a table of from, to, count and spacing");
    }
    problem().times = List<Real>(static_cast<int>(times.size()));
    for (std::size_t t = 0; t < times.size(); ++t)
      problem().times[static_cast<int>(t) + 1] = times[t];
  }

  // A range of times, `from`, `to`, `count` and `spacing`, as `times` and
  // `curve_times` take one.
  static TimeRange RangeOf(const Section& range) {
    CheckKeys(range, kRangeKeys);
    TimeRange times;
    const toml::node& fromNode = Required(range, "from");
    times.from = Number(fromNode, range.Key("from"));
    const toml::node& toNode = Required(range, "to");
    times.to = Number(toNode, range.Key("to"));
    if (times.to <= times.from) Fail(toNode, range.Key("to") + " must be above `from`");
    const toml::node& countNode = Required(range, "count");
    const std::int64_t count = Count(countNode, range.Key("count"));
    if (count < 2) Fail(countNode, range.Key("count") + " must be at least 2");
    if (count > INT_MAX) Fail(countNode, range.Key("count") + " is more than can be numbered");
    times.count = static_cast<int>(count);
    if (const toml::node* spacing = range.table.get("spacing")) {
      const std::string_view name = String(*spacing, range.Key("spacing"));
      if (name != "log" && name != "linear") {
        Fail(*spacing, "unknown " + range.Key("spacing") + " " + Quoted(std::string(name)) +
                           ", known: log, linear");
      }
      times.logarithmic = name == "log";
    }
    if (times.logarithmic && times.from <= Real(0.0))
      Fail(fromNode, range.Key("from") + " must be above 0 for log spacing");
    return times;
  }

  static std::vector<double> MapTimeRange(const Section& range) {
    const TimeRange times = RangeOf(range);
    RefuseOversizedTimes(times.count);
    return RangeTimes(times);
  }

  // The two ends of grid x or y, the second above the first.
  static std::pair<double, double> Extent(const Section& grid, std::string_view key) {
    const toml::node& node = Required(grid, key);
    const std::vector<double> ends = Numbers(Array(node, grid.Key(key)), grid.Key(key));
    if (ends.size() != 2) Fail(node, grid.Key(key) + " must be two numbers, from and to");
    if (ends[1] <= ends[0]) Fail(node, grid.Key(key) + ": the end must be above the start");
    return {ends[0], ends[1]};
  }

  // Nodes along a span: from `spacing`, as many as cover the span at most
  // that far apart.
  static std::int64_t NodesFromSpacing(const toml::node& node, double span, double spacing) {
    const double intervals = span / spacing;
    // A span that is a multiple of the spacing but for rounding takes no extra interval.
    const double whole = std::nearbyint(intervals);
    const double needed =
        std::fabs(intervals - whole) <= 1e-9 * whole ? whole : std::ceil(intervals);
    if (needed >= static_cast<double>(INT_MAX))
      Fail(node, "the spacing gives more nodes than can be numbered");
    return static_cast<std::int64_t>(needed) + 1;
  }

  std::int64_t NodeCount(const Section& grid, std::string_view key) {
    const toml::node& node = Required(grid, key);
    const std::int64_t count = Count(node, grid.Key(key));
    if (count < 2) Fail(node, grid.Key(key) + " must be at least 2");
    return count;
  }

  void ReadGrid(const Section& grid) {
    CheckKeys(grid, kGridKeys);
    if (grid.table.get("nodes") != nullptr) {
      ReadNodes(grid);
    } else {
      ReadSpacedNodes(grid);
    }
    ReadOutline(grid);
    if (const toml::node* levels = grid.table.get("levels"))
      ReadLevels(*levels, grid.Key("levels"));
  }

  // The levels listed, or the rule that gives them once the field is known.
  void ReadLevels(const toml::node& node, const std::string& key) {
    if (node.is_table()) {
      problem().levelRule = LevelRuleOf(Section{*node.as_table(), key});
      return;
    }
    if (!node.is_array()) FailType(node, key, "an array or a table of step or count");
    const std::vector<double> values = Numbers(*node.as_array(), key);
    problem().levels = List<Real>(static_cast<int>(values.size()));
    for (std::size_t l = 0; l < values.size(); ++l)
      problem().levels[static_cast<int>(l) + 1] = values[l];
  }

  static LevelRule LevelRuleOf(const Section& rule) {
    CheckKeys(rule, kLevelRuleKeys);
    const toml::node* step = rule.table.get("step");
    const toml::node* count = rule.table.get("count");
    if (step != nullptr && count != nullptr) {
      Fail(*count,
           rule.Key("count") + " and " + Backticked("step") + " both set the levels: give one");
    }
    if (step == nullptr && count == nullptr) {
      Fail(rule.table, rule.name + " needs " + Backticked("step") + " or " + Backticked("count"));
    }
    const toml::source_position at = rule.table.source().begin;
    LevelRule levels{.at = LocationOf(at),
                     .source = "scenario line " + std::to_string(at.line) + ", column " +
                               std::to_string(at.column) + ": " + rule.name};
    if (step != nullptr) {
      levels.step = Positive(*step, rule.Key("step"));
    } else {
      const std::int64_t value = Count(*count, rule.Key("count"));
      if (value < 1) Fail(*count, rule.Key("count") + " must be at least 1");
      if (value > kMaxLevelCount) {
        Fail(*count, rule.Key("count") + " must be at most " + std::to_string(kMaxLevelCount));
      }
      levels.count = static_cast<int>(value);
    }
    return levels;
  }

  void ReadSpacedNodes(const Section& grid) {
    const auto [x0, x1] = Extent(grid, "x");
    const auto [y0, y1] = Extent(grid, "y");
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    if (const toml::node* spacingNode = grid.table.get("spacing")) {
      for (const std::string_view key : {"columns", "rows"}) {
        if (const toml::node* count = grid.table.get(key)) {
          Fail(*count,
               grid.Key(key) + " and " + Backticked("spacing") + " both set the nodes: give one");
        }
      }
      const double spacing = Positive(*spacingNode, grid.Key("spacing"));
      columns = NodesFromSpacing(*spacingNode, x1 - x0, spacing);
      rows = NodesFromSpacing(*spacingNode, y1 - y0, spacing);
    } else {
      if (grid.table.get("columns") == nullptr) Required(grid, "spacing");
      columns = NodeCount(grid, "columns");
      rows = NodeCount(grid, "rows");
    }
    CheckNumberable(grid, columns, rows);
    RefuseOversizedRun(columns * rows, problem().times.count());
    FillGrid(static_cast<int>(columns), static_cast<int>(rows), {x0, x1}, {y0, y1});
  }

  // Node (i - 1) × rows + j at column i, row j; the outline the border,
  // counterclockwise from node 1; the plot window the grid's extent.
  void FillGrid(int columns, int rows, std::pair<double, double> x, std::pair<double, double> y) {
    Problem& p = problem();
    p.grid = GridNumbering{.cellColumnCount = columns - 1, .rowCount = rows};
    p.nodes = NodeList::Lattice(LatticeAxis{.first = x.first, .last = x.second, .count = columns},
                                LatticeAxis{.first = y.first, .last = y.second, .count = rows});
    SetBorderOutline(columns, rows);
    SetWindow(x, y);
  }

  // The outline the grid's border, counterclockwise from node 1.
  void SetBorderOutline(int columns, int rows) {
    const auto node = [rows](int i, int j) { return (i - 1) * rows + j; };
    std::vector<int> border;
    for (int i = 1; i <= columns; ++i) border.push_back(node(i, 1));
    for (int j = 2; j <= rows; ++j) border.push_back(node(columns, j));
    for (int i = columns - 1; i >= 1; --i) border.push_back(node(i, rows));
    for (int j = rows - 1; j >= 2; --j) border.push_back(node(1, j));
    SetOutline(border);
  }

  void SetOutline(const std::vector<int>& nodes) {
    Problem& p = problem();
    p.outline = List<int>(static_cast<int>(nodes.size()));
    for (std::size_t k = 0; k < nodes.size(); ++k) p.outline[static_cast<int>(k) + 1] = nodes[k];
  }

  // The plot window the extent `x` by `y`, with round tick steps.
  void SetWindow(std::pair<double, double> x, std::pair<double, double> y) {
    problem().window = PlotWindow{.xMin = x.first,
                                  .xMax = x.second,
                                  .yMin = y.first,
                                  .yMax = y.second,
                                  .xStep = TickStep(x.second - x.first),
                                  .yStep = TickStep(y.second - y.first)};
  }

  // The nodes listed, `columns` × `rows` of them, column by column as a
  // data file numbers them; the window their extent.
  void ReadNodes(const Section& grid) {
    const toml::node& listNode = *grid.table.get("nodes");
    const std::string key = grid.Key("nodes");
    for (const std::string_view other : {"x", "y", "spacing"}) {
      if (const toml::node* given = grid.table.get(other)) {
        Fail(*given, Message({grid.Key(other), " and `nodes` both set the nodes: give one"}));
      }
    }
    const toml::array& list = Array(listNode, key);
    const std::int64_t columns = ListedCount(grid, "columns", 0);
    const std::int64_t rows = ListedCount(grid, "rows", 1);
    CheckNumberable(grid, columns, rows);
    if (static_cast<std::int64_t>(list.size()) != columns * rows) {
      Fail(listNode, Message({key, " holds ", std::to_string(list.size()),
                              list.size() == 1 ? " node" : " nodes",
                              ", but `columns` × `rows` are ", std::to_string(columns), " × ",
                              std::to_string(rows), " = ", std::to_string(columns * rows)}));
    }
    Problem& p = problem();
    // No column at all, no node, as a data file may have.
    p.grid = GridNumbering{.cellColumnCount = std::max(static_cast<int>(columns) - 1, 0),
                           .rowCount = static_cast<int>(rows)};
    List<Point> nodes(static_cast<int>(list.size()));
    for (std::size_t n = 0; n < list.size(); ++n) {
      nodes[static_cast<int>(n) + 1] =
          Coordinates(list[n], Message({"node ", std::to_string(n + 1), " of ", key}));
    }
    p.nodes = std::move(nodes);
    SetBorderOutline(static_cast<int>(columns), static_cast<int>(rows));
    SetWindow(Span(p.nodes, &Point::x), Span(p.nodes, &Point::y));
  }

  // A count of listed nodes' columns or rows, as low as a data file's may be.
  static std::int64_t ListedCount(const Section& grid, std::string_view key, int least) {
    const toml::node& node = Required(grid, key);
    const std::int64_t count = Count(node, grid.Key(key));
    if (count < least)
      Fail(node, Message({grid.Key(key), " must be at least ", std::to_string(least)}));
    return count;
  }

  // The grid's nodes can be numbered by an int.
  static void CheckNumberable(const Section& grid, std::int64_t columns, std::int64_t rows) {
    if (columns > INT_MAX / rows) {
      Fail(grid.table, Message({"the grid's ", std::to_string(columns), " × ", std::to_string(rows),
                                " nodes are more than can be numbered"}));
    }
  }

  // `[x, y]`.
  static Point Coordinates(const toml::node& node, const std::string& what) {
    const std::vector<double> pair = Numbers(Array(node, what), what);
    if (pair.size() != 2) Fail(node, Message({what, " must be two numbers, x and y"}));
    return Point{.x = pair[0], .y = pair[1]};
  }

  // The least and the greatest of one coordinate of the nodes; a span of 0
  // is widened, so that the window has room and its ticks a step.
  static std::pair<double, double> Span(const NodeList& nodes, Real Point::*coordinate) {
    if (nodes.empty()) return {-1.0, 1.0};
    double low = (nodes[1].*coordinate).value();
    double high = low;
    for (const Point& node : nodes) {
      low = std::min(low, (node.*coordinate).value());
      high = std::max(high, (node.*coordinate).value());
    }
    if (low == high) return {low - 1.0, high + 1.0};
    return {low, high};
  }

  [[noreturn]] void FailOffTheNodes(const toml::node& point, const std::string& what,
                                    const Point& at, int nearest) {
    const std::string text = Message({what, ", ", PointText(at), ", is not a node of the grid"});
    if (nearest == 0) Fail(point, Message({text, ", which has none"}));
    Fail(point, Message({text, "; the nearest is node ", std::to_string(nearest), " at ",
                         PointText(problem().nodes[nearest])}));
  }

  // The outline as coordinates, each that of a node; without it the border.
  void ReadOutline(const Section& grid) {
    const toml::node* outline = grid.table.get("outline");
    if (outline == nullptr) return;
    const std::string key = grid.Key("outline");
    const toml::array& points = Array(*outline, key);
    const NodeFinder finder(problem().nodes, problem().grid);
    std::vector<int> nodes;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const std::string what = Message({"point ", std::to_string(k + 1), " of ", key});
      const Point at = Coordinates(points[k], what);
      const int node = finder.At(at);
      if (node == 0) FailOffTheNodes(points[k], what, at, finder.Nearest(at));
      nodes.push_back(node);
    }
    SetOutline(nodes);
  }

  // The maps contour the wells' drawdown unless `map` asks for the value.
  void ReadMap(const Section& top) {
    problem().map = MapQuantity::kDrawdown;
    const toml::node* node = top.table.get("map");
    if (node == nullptr) return;
    const std::string key = top.Key("map");
    const std::string_view name = String(*node, key);
    std::optional<MapQuantity> quantity;
    if (name == "drawdown") quantity = MapQuantity::kDrawdown;
    if (name == "value") quantity = MapQuantity::kValue;
    problem().map = Chosen(*node, key, quantity, Joined(kMapNames));
  }

  void ReadRegionalFlow(const Section& section) {
    CheckKeys(section, kRegionalFlowKeys);
    RegionalFlow& flow = problem().regional;
    flow.gradient = Number(Required(section, "gradient"), section.Key("gradient"));
    const auto [sine, cosine] =
        SineAndCosine(Number(Required(section, "direction"), section.Key("direction")));
    flow.sine = sine;
    flow.cosine = cosine;
    const PlotWindow& window = problem().window;
    flow.reference = Point{.x = (window.xMin.value() + window.xMax.value()) / 2.0,
                           .y = (window.yMin.value() + window.yMax.value()) / 2.0};
    if (const toml::node* node = section.table.get("reference")) {
      const std::string key = section.Key("reference");
      const std::vector<double> at = Numbers(Array(*node, key), key);
      if (at.size() != 2) Fail(*node, key + " must be two numbers, x and y");
      flow.reference = Point{.x = at[0], .y = at[1]};
    }
    // Towards +x from a reference on x = 0 the part is gradient × x: in that
    // form it is computed as a data file's is, bit for bit.
    flow.alongX = flow.sine == 1.0 && flow.cosine == 0.0 && flow.reference.x == 0.0;
  }

  // The `[[points]]` tables, each a place (`x` and `y`) or a `well`, with
  // its `measured` drawdowns; then the common times of their curves.
  void ReadPoints(const Section& top) {
    const toml::node* curveTimes = top.table.get("curve_times");
    const toml::node* node = top.table.get("points");
    if (node == nullptr) {
      // Checked all the same: a malformed key is a fault with or without points.
      if (curveTimes != nullptr) CurveTimesChoiceOf(*curveTimes, top.Key("curve_times"));
      return;
    }
    const std::string key = top.Key("points");
    if (!node->is_array()) FailType(*node, key, "an array of tables");
    const toml::array& tables = *node->as_array();
    std::map<std::string, toml::source_position, std::less<>> names;
    std::vector<const toml::node*> places;
    for (std::size_t p = 0; p < tables.size(); ++p) {
      const std::string number = std::to_string(p + 1);
      const Section section{Table(tables[p], Message({"point ", number, " of `points`"})),
                            Message({"point ", number, " of [[points]]"})};
      places.push_back(&tables[p]);
      problem().points.Append(ReadPoint(section, names, places.back()));
    }
    PlacePointFault(places);
    const CurveTimesChoice choice = curveTimes != nullptr
                                        ? CurveTimesChoiceOf(*curveTimes, top.Key("curve_times"))
                                        : CurveTimesChoice{};
    RefuseOversizedCurves(problem().points.count(), CurveCountBound(choice));
    problem().curveTimes = CurveTimes(choice, problem().times);
  }

  ObservationPoint ReadPoint(const Section& section,
                             std::map<std::string, toml::source_position, std::less<>>& names,
                             const toml::node*& place) {
    CheckKeys(section, kPointKeys);
    ObservationPoint point;
    const toml::node& nameNode = Required(section, "name");
    point.name = String(nameNode, section.Key("name"));
    const auto [first, added] = names.emplace(point.name, nameNode.source().begin);
    if (!added) {
      Fail(nameNode, Message({"two points named ", Quoted(point.name), ", the first at line ",
                              std::to_string(first->second.line)}));
    }
    if (const toml::node* well = section.table.get("well")) {
      for (const std::string_view other : {"x", "y"}) {
        if (const toml::node* given = section.table.get(other)) {
          Fail(*given, Message({section.Key(other), " and `well` both place the point: give one"}));
        }
      }
      point.well = WellNamed(*well, section.Key("well"));
      point.at = Point{.x = problem().wells[point.well].x, .y = problem().wells[point.well].y};
      place = well;
    } else {
      if (section.table.get("x") == nullptr && section.table.get("y") == nullptr) {
        Fail(section.table, Message({section.name, " needs `x` and `y`, or `well`"}));
      }
      const toml::node& x = Required(section, "x");
      point.at = Point{.x = Number(x, section.Key("x")),
                       .y = Number(Required(section, "y"), section.Key("y"))};
      place = &x;
    }
    if (const toml::node* measured = section.table.get("measured")) {
      point.measured = Measured(*measured, section.Key("measured"));
    }
    return point;
  }

  // The number, from 1, of the well named by `node`.
  int WellNamed(const toml::node& node, const std::string& key) {
    const std::string_view name = String(node, key);
    const auto found = std::find(wellNames_.begin(), wellNames_.end(), name);
    if (found == wellNames_.end()) {
      Fail(node, Message({key, ": no well is named ", Quoted(std::string(name))}));
    }
    return static_cast<int>(found - wellNames_.begin()) + 1;
  }

  // The drawdowns of the CSV file `node` names, in the scenario's units: a
  // fault of the file is at `node`, the detail giving the file's position.
  List<MeasuredValue> Measured(const toml::node& node, const std::string& key) {
    const std::string name(String(node, key));
    if (name.empty()) Fail(node, key + " must name a CSV file, not be empty");
    const NamedFile file =
        fetch_ ? fetch_(name) : NamedFile{.bytes = {}, .problem = "no other file is read here"};
    if (!file.problem.empty()) {
      Fail(node, Message({key, ": ", Quoted(name), " could not be read: ", file.problem}));
    }
    MeasuredCsv csv = ReadMeasuredCsv(file.bytes, 1.0, 1.0);
    if (csv.fault) Fail(node, Message({key, ": ", MeasuredCsvFaultText(name, *csv.fault)}));
    return std::move(csv.values);
  }

  // What FindPointFault refuses, at the key that places the point: its `x`
  // or its `well`.
  void PlacePointFault(const std::vector<const toml::node*>& places) {
    const std::optional<PointFault> fault = FindPointFault(problem());
    if (!fault) return;
    const std::size_t index = static_cast<std::size_t>(fault->index);
    const bool well = problem().points[fault->index].well != 0;
    std::string_view reason = fault->reason;
    // The key names the point's number already.
    const std::string number = Message({"point ", std::to_string(index), " "});
    if (reason.starts_with(number)) reason.remove_prefix(number.size());
    Fail(*places[index - 1], Message({well ? "`well`" : "`x`", " in point ", std::to_string(index),
                                      " of [[points]]: ", reason}));
  }

  // `curve_times`: a list of times, or a range as `times` takes one.
  static CurveTimesChoice CurveTimesChoiceOf(const toml::node& node, const std::string& key) {
    CurveTimesChoice choice;
    if (node.is_array()) {
      choice.kind = CurveTimesChoice::Kind::kList;
      for (const toml::node& entry : *node.as_array()) {
        const double time = Number(entry, key);
        if (!(time > 0.0)) Fail(entry, Message({key, " must hold times above 0"}));
        choice.list.Append(time);
      }
      return choice;
    }
    if (!node.is_table()) FailType(node, key, "an array or a table of from, to, count and spacing");
    choice.kind = CurveTimesChoice::Kind::kRange;
    choice.range = RangeOf(Section{*node.as_table(), key});
    return choice;
  }

  // The most times a point's curve may have: the common ones and its
  // measured ones.
  std::int64_t CurveCountBound(const CurveTimesChoice& choice) {
    std::int64_t common = kDefaultCurveTimeCount;
    if (choice.kind == CurveTimesChoice::Kind::kList) common = choice.list.count();
    if (choice.kind == CurveTimesChoice::Kind::kRange) common = choice.range.count;
    std::int64_t measured = 0;
    for (const ObservationPoint& point : problem().points)
      measured = std::max<std::int64_t>(measured, point.measured.count());
    return common + measured;
  }

  // The parameters freed without a `free` key: T and S, and the leakage as
  // the aquifer gives it.
  std::vector<FreeParameter> DefaultFree() const {
    std::vector<FreeParameter> free{Freed(FitParameter::kTransmissivity),
                                    Freed(FitParameter::kStorativity)};
    if (problem().aquifer.leaky()) {
      free.push_back(
          Freed(scenario_.resistance ? FitParameter::kResistance : FitParameter::kLeakageFactor));
    }
    return free;
  }

  // A parameter's name in `free`, `start` or `bounds`: a known one, and the
  // leakage for a leaky aquifer alone.
  FitParameter FitParameterNamed(const toml::node& node, std::string_view name,
                                 const std::string& key) {
    const auto* known = std::find(kFitParameterNames.begin(), kFitParameterNames.end(), name);
    if (known == kFitParameterNames.end()) {
      Fail(node,
           Message({"unknown parameter ", Quoted(std::string(name)), " in ", key, "; did you mean ",
                    Backticked(NearestKey(name, kFitParameterNames)), "?"}));
    }
    const auto parameter = static_cast<FitParameter>(known - kFitParameterNames.begin());
    const bool leakage =
        parameter == FitParameter::kLeakageFactor || parameter == FitParameter::kResistance;
    if (leakage && !problem().aquifer.leaky()) {
      Fail(node, Message({key, ": ", Quoted(std::string(name)),
                          " is a leaky aquifer's, and [aquifer] is not leaky"}));
    }
    return parameter;
  }

  void ReadFit(const Section& fit) {
    CheckKeys(fit, kFitKeys);
    FitRequest& request = scenario_.fit;
    if (const toml::node* method = fit.table.get("method")) {
      const std::string key = fit.Key("method");
      const std::string_view name = String(*method, key);
      std::optional<FitMethod> chosen;
      for (std::size_t k = 0; k < kFitMethodNames.size(); ++k) {
        if (name == kFitMethodNames[k]) chosen = static_cast<FitMethod>(k);
      }
      request.method = Chosen(*method, key, chosen, Joined(kFitMethodNames));
      if (request.method == FitMethod::kStraightLine && problem().aquifer.leaky()) {
        Fail(*method, Message({key,
                               ": the straight line holds for an aquifer without leakage, "
                               "and [aquifer] is leaky: give least-squares"}));
      }
    }
    request.free = fit.table.get("free") != nullptr ? ReadFree(fit) : DefaultFree();
    if (fit.table.get("start") != nullptr) ReadStarts(fit);
    if (fit.table.get("bounds") != nullptr) ReadBounds(fit);
    CheckStartsInBounds(fit);
    if (const toml::node* result = fit.table.get("result")) {
      CheckKeys(Section{Table(*result, fit.Key("result")), "[fit.result]"}, kFitResultKeys);
    }
  }

  std::vector<FreeParameter> ReadFree(const Section& fit) {
    const toml::node& node = *fit.table.get("free");
    const std::string key = fit.Key("free");
    const toml::array& names = Array(node, key);
    if (names.empty()) Fail(node, Message({key, " must name at least one parameter"}));
    std::vector<FreeParameter> free;
    for (const toml::node& entry : names) {
      const FitParameter parameter = FitParameterNamed(entry, String(entry, key), key);
      for (const FreeParameter& given : free) {
        if (given.parameter == parameter) {
          Fail(entry, Message({key, " names ", Quoted(std::string(FitParameterName(parameter))),
                               " twice"}));
        }
        const bool bothLeakages =
            (given.parameter == FitParameter::kLeakageFactor ||
             given.parameter == FitParameter::kResistance) &&
            (parameter == FitParameter::kLeakageFactor || parameter == FitParameter::kResistance);
        if (bothLeakages) {
          Fail(entry, Message({key,
                               ": `leakage_factor` and `resistance` both free the "
                               "leakage (B = √(T c)): give one"}));
        }
      }
      free.push_back(Freed(parameter));
    }
    std::sort(free.begin(), free.end(), [](const FreeParameter& a, const FreeParameter& b) {
      return a.parameter < b.parameter;
    });
    return free;
  }

  // The free parameter `name` of `table`'s key, or the failure that it is not free.
  FreeParameter& FreeNamed(const toml::node& at, std::string_view name, const std::string& key) {
    const FitParameter parameter = FitParameterNamed(at, name, key);
    for (FreeParameter& free : scenario_.fit.free) {
      if (free.parameter == parameter) return free;
    }
    Fail(at, Message({key, ": ", Quoted(std::string(name)),
                      " is not free, so the aquifer's value holds: add it to `free`"}));
  }

  // `start` or `bounds` of [fit]: a table keyed by free parameters.
  void ReadStarts(const Section& fit) {
    const std::string key = fit.Key("start");
    for (const auto& [name, value] : Table(*fit.table.get("start"), key)) {
      const std::string what = Message({"`start.", name.str(), "` in ", fit.name});
      FreeNamed(value, name.str(), key).start = Positive(value, what);
    }
  }

  void ReadBounds(const Section& fit) {
    const std::string key = fit.Key("bounds");
    for (const auto& [name, value] : Table(*fit.table.get("bounds"), key)) {
      const std::string what = Message({"`bounds.", name.str(), "` in ", fit.name});
      const std::vector<double> pair = Numbers(Array(value, what), what);
      if (pair.size() != 2) Fail(value, Message({what, " must be two numbers, [low, high]"}));
      if (!(pair[0] > 0.0)) Fail(value, Message({what, ": the low bound must be above 0"}));
      if (!(pair[1] > pair[0])) {
        Fail(value, Message({what, ": the high bound must be above the low"}));
      }
      FreeNamed(value, name.str(), key).bounds = FitBounds{.low = pair[0], .high = pair[1]};
    }
  }

  void CheckStartsInBounds(const Section& fit) {
    for (const FreeParameter& free : scenario_.fit.free) {
      if (!free.start || !free.bounds) continue;
      if (*free.start < free.bounds->low || *free.start > free.bounds->high) {
        const toml::node& start = *fit.table.get("start");
        const std::string name(FitParameterName(free.parameter));
        Fail(*start.as_table()->get(name),
             Message({"`start.", name, "` in ", fit.name, " lies outside its `bounds`"}));
      }
    }
  }

  // Where a well's keys stand, for the field's faults.
  struct WellPlaces {
    const toml::node* x;  // or the `wells` key of a CSV file's well
    const toml::node* radius;
    const toml::node* loss;
    std::vector<const toml::node*> steps;
  };

  const FileFetcher& fetch_;
  Scenario scenario_;
  Units units_;
  const toml::node* wellFunction_ = nullptr;  // where the file chose one
  bool wellsFile_ = false;                    // the wells came from a CSV file
  std::vector<WellPlaces> wellPlaces_;
  std::vector<std::string> wellNames_;  // in the order of the wells
  std::vector<const toml::node*> throughPlaces_;
};

// The bytes of the file `name`, or why it could not be read.
NamedFile ReadWholeFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream bytes;
  if (file) bytes << file.rdbuf();
  if (!file || file.bad()) return NamedFile{.bytes = {}, .problem = std::strerror(errno)};
  // str(), not view(): the page's C++ library has no view() yet.
  return NamedFile{.bytes = bytes.str(), .problem = {}};
}

toml::table Parse(std::string_view bytes, std::string_view name) {
  try {
    return toml::parse(bytes, name);
  } catch (const toml::parse_error& error) {
    Fail(error.source().begin, "TOML: " + std::string(error.description()));
  }
}

}  // namespace

FieldMethod MethodOverFile(const FieldMethod& file, const FieldMethod& chosen,
                           bool wellFunctionGiven, bool unconfinedGiven) {
  FieldMethod method = file;
  if (wellFunctionGiven) method.wellFunction = chosen.wellFunction;
  if (unconfinedGiven) method.unconfinedCorrection = chosen.unconfinedCorrection;
  return method;
}

bool IsScenarioFileName(std::string_view name) { return name.ends_with(".toml"); }

Scenario ReadScenario(std::string_view bytes, std::string_view name, const FileFetcher& fetch) {
  const toml::table root = Parse(bytes, name);
  Scenario scenario = ScenarioReader(fetch).Read(root);
  scenario.text = bytes;
  return scenario;
}

Scenario ReadScenarioFile(const std::string& name) {
  const NamedFile scenario = ReadWholeFile(name);
  if (!scenario.problem.empty()) {
    throw Failure(kFileNotOpened, Location{},
                  "scenario file " + Quoted(name) + " could not be read: " + scenario.problem);
  }
  // The folder with its slash, empty for the working folder.
  const std::string folder = name.substr(0, name.rfind('/') + 1);
  return ReadScenario(scenario.bytes, name, [&folder](const std::string& named) {
    return ReadWholeFile(named.starts_with('/') ? named : folder + named);
  });
}

}  // namespace drawdown
