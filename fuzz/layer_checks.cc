#include "layer_checks.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <system_error>

#include "contours/field_contours.h"
#include "export/geojson.h"
#include "fuzz_checks.h"
#include "testing/json_value.h"
#include "testing/traced_segments.h"

namespace drawdown::fuzz {
namespace {

using Kind = JsonValue::Kind;

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool IsString(const JsonValue* value, std::string_view text) {
  return value != nullptr && value->kind == Kind::kString && value->text == text;
}

double NumberOf(const JsonValue& value) {
  Expect(value.kind == Kind::kNumber, "a number expected");
  double number = 0.0;
  const std::string& text = value.text;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), number);
  Expect(read.ec == std::errc() && read.ptr == text.data() + text.size(),
         "a JSON number std::from_chars does not read");
  Expect(std::isfinite(number), "a number beyond the doubles");
  return number;
}

// A property a GIS types as an integer: digits only.
double IntegerOf(const JsonValue& value) {
  const double number = NumberOf(value);
  Expect(value.text.find_first_of(".eE") == std::string::npos, "an integer written as a real");
  return number;
}

// A property a GIS types as a real: a fraction or an exponent.
double RealOf(const JsonValue& value) {
  const double number = NumberOf(value);
  Expect(value.text.find_first_of(".eE") != std::string::npos, "a real written as an integer");
  return number;
}

Position PositionOf(const JsonValue& value) {
  Expect(value.kind == Kind::kArray && value.items.size() == 2, "a position not of two numbers");
  return {NumberOf(value.items[0]), NumberOf(value.items[1])};
}

bool Same(Position a, Position b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

// The member `name` of an object, which must be there.
const JsonValue& Required(const JsonValue& object, std::string_view name) {
  const JsonValue* member = object.Member(name);
  Expect(member != nullptr, "a required member missing");
  return *member;
}

void CheckCrs(const JsonValue& collection, std::string_view crsUrn) {
  const JsonValue* crs = collection.Member("crs");
  if (crsUrn.empty()) {
    Expect(crs == nullptr, "a crs member nobody asked for");
    return;
  }
  Expect(crs != nullptr && crs->names.size() == 2 && IsString(crs->Member("type"), "name"),
         "a crs member GDAL does not read");
  const JsonValue& properties = Required(*crs, "properties");
  Expect(properties.names.size() == 1 && IsString(properties.Member("name"), crsUrn),
         "a crs member naming another system");
}

// The collection's features, after checking what the collection says of
// itself.
JsonValue FeaturesOf(std::string_view text, const LayerOptions& options, std::string_view title) {
  Expect(!text.empty() && text.back() == '\n', "a text not ending in LF");
  std::optional<JsonValue> collection = ParseJson(text);
  Expect(collection.has_value(), "a text that is not JSON");
  Expect(collection->kind == Kind::kObject, "a collection that is not an object");
  Expect(IsString(collection->Member("type"), "FeatureCollection"), "not a FeatureCollection");
  Expect(IsString(collection->Member("program"), "drawdown"), "the program not named");
  Expect(IsString(collection->Member("version"), options.programVersion), "another version");
  Expect(IsString(collection->Member("data_file"), ReplaceInvalidUtf8(options.dataFileName)),
         "the data file's name not as given");
  Expect(IsString(collection->Member("title"), ReplaceInvalidUtf8(title)),
         "the title not as the data file gives it");
  CheckCrs(*collection, options.crsUrn);
  Expect(collection->names.size() == (options.crsUrn.empty() ? 6U : 7U), "members of no meaning");
  JsonValue features = Required(*collection, "features");
  Expect(features.kind == Kind::kArray, "features that are not an array");
  return features;
}

// A feature's properties, after checking its form and geometry type; its
// coordinates go to `coordinates`.
const JsonValue& PropertiesOf(const JsonValue& feature, std::string_view geometryType,
                              std::initializer_list<std::string_view> names,
                              const JsonValue*& coordinates) {
  Expect(feature.kind == Kind::kObject && feature.names.size() == 3, "a malformed feature");
  Expect(IsString(feature.Member("type"), "Feature"), "a feature not typed Feature");
  const JsonValue& geometry = Required(feature, "geometry");
  Expect(geometry.kind == Kind::kObject && geometry.names.size() == 2, "a malformed geometry");
  Expect(IsString(geometry.Member("type"), geometryType), "a geometry of another type");
  coordinates = &Required(geometry, "coordinates");
  const JsonValue& properties = Required(feature, "properties");
  Expect(
      properties.kind == Kind::kObject &&
          std::equal(properties.names.begin(), properties.names.end(), names.begin(), names.end()),
      "properties other than the layer's");
  return properties;
}

std::vector<Position> LineOf(const JsonValue& coordinates) {
  Expect(coordinates.kind == Kind::kArray && coordinates.items.size() >= 2,
         "a LineString of fewer than two positions");
  std::vector<Position> line;
  for (const JsonValue& at : coordinates.items) line.push_back(PositionOf(at));
  return line;
}

// The features of one time, from `next` on, against its traced segments.
void CheckContoursOfTime(const JsonValue& features, std::size_t& next, const Solution& solution,
                         int t) {
  const Problem& problem = solution.problem;
  TracedSegments screen(problem.levels);
  TraceContours(problem, solution.mesh, solution.field, t, screen);
  std::map<double, int> openLines;
  for (; next < features.items.size(); ++next) {
    const JsonValue* coordinates = nullptr;
    const JsonValue& properties = PropertiesOf(features.items[next], "LineString",
                                               {"ID", "time_index", "time", "level"}, coordinates);
    Expect(IntegerOf(properties.items[0]) == static_cast<double>(next), "IDs not 0, 1, 2 ...");
    const double timeIndex = IntegerOf(properties.items[1]);
    Expect(timeIndex >= t, "lines not in order of time");
    if (timeIndex > t) break;
    Expect(SameBits(RealOf(properties.items[2]), problem.times[t].value()), "another time's value");
    const double level = RealOf(properties.items[3]);
    const std::vector<Position> line = LineOf(*coordinates);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      Expect(screen.Use(level, line[i], line[i + 1]), "a piece of line the map does not draw");
    }
    if (!(line.front().x == line.back().x && line.front().y == line.back().y)) ++openLines[level];
  }
  Expect(screen.NotUsedOnce().empty(), "a segment of the map in no line, or in two");
  for (const Real listed : problem.levels) {
    const double level = listed.value();
    Expect(openLines[level] * 2 == screen.LooseEnds(level), "lines joined where they could not be");
  }
}

}  // namespace

void CheckWellsLayer(std::string_view text, const LayerOptions& options, const Problem& problem) {
  const JsonValue features = FeaturesOf(text, options, problem.title);
  Expect(features.items.size() == static_cast<std::size_t>(problem.wells.count()),
         "not one point per well");
  for (int w = 1; w <= problem.wells.count(); ++w) {
    const Well& well = problem.wells[w];
    const JsonValue* coordinates = nullptr;
    const JsonValue& properties = PropertiesOf(features.items[static_cast<std::size_t>(w - 1)],
                                               "Point", {"well", "rate"}, coordinates);
    Expect(Same(PositionOf(*coordinates), {well.x.value(), well.y.value()}), "a well elsewhere");
    Expect(IntegerOf(properties.items[0]) == w, "a well of another number");
    Expect(SameBits(RealOf(properties.items[1]), well.rate.value()), "another rate");
  }
}

void CheckOutlineLayer(std::string_view text, const LayerOptions& options, const Problem& problem) {
  const JsonValue features = FeaturesOf(text, options, problem.title);
  const List<int>& outline = problem.outline;
  if (outline.empty()) {
    Expect(features.items.empty(), "an outline of no nodes drawn");
    return;
  }
  Expect(features.items.size() == 1, "not one outline");
  const JsonValue* coordinates = nullptr;
  PropertiesOf(features.items[0], "LineString", {}, coordinates);
  const std::vector<Position> line = LineOf(*coordinates);
  Expect(line.size() == static_cast<std::size_t>(outline.count()) + 1, "outline nodes missing");
  for (int i = 1; i <= outline.count(); ++i) {
    const Point& node = problem.nodes[outline[i]];
    Expect(Same(line[static_cast<std::size_t>(i - 1)], {node.x.value(), node.y.value()}),
           "an outline through other positions");
  }
  Expect(Same(line.back(), line.front()), "an outline not closed");
}

void CheckContoursLayer(std::string_view text, const LayerOptions& options,
                        const Solution& solution) {
  const JsonValue features = FeaturesOf(text, options, solution.problem.title);
  std::size_t next = 0;
  for (int t = 1; t <= solution.problem.times.count(); ++t) {
    CheckContoursOfTime(features, next, solution, t);
  }
  Expect(next == features.items.size(), "lines of no evaluation time");
}

}  // namespace drawdown::fuzz
