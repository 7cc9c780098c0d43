#include "scenario/scenario_writer.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "export/shortest_number.h"
#include "model/field_method.h"
#include "text/display_text.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

// Points a line of the outline holds, as a reader takes them in.
constexpr int kPointsALine = 6;

// `value` as a TOML float: its shortest round-trip form, with ".0" where
// that form is an integer's, which TOML would read as one (and one of more
// digits than 64 bits hold as an error).
void AppendFloat(std::string& out, double value) {
  const std::size_t start = out.size();
  AppendShortest(out, value);
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

// `text`, valid UTF-8, as a TOML basic string.
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendKey(std::string& out, std::string_view key) {
  out += key;
  out += " = ";
}

void AppendFloatLine(std::string& out, std::string_view key, double value) {
  AppendKey(out, key);
  AppendFloat(out, value);
  out += '\n';
}

void AppendStringLine(std::string& out, std::string_view key, std::string_view value) {
  AppendKey(out, key);
  AppendString(out, value);
  out += '\n';
}

void AppendPoint(std::string& out, const Point& at) {
  out += '[';
  AppendFloat(out, at.x.value());
  out += ", ";
  AppendFloat(out, at.y.value());
  out += ']';
}

// `key = [a, b, …]` on one line.
void AppendFloatList(std::string& out, std::string_view key, const List<Real>& values) {
  AppendKey(out, key);
  out += '[';
  for (int k = 1; k <= values.count(); ++k) {
    if (k > 1) out += ", ";
    AppendFloat(out, values[k].value());
  }
  out += "]\n";
}

// `key = [` then the points, `perLine` a line, then `]`.
template <typename PointAt>
void AppendPointList(std::string& out, std::string_view key, int count, int perLine,
                     PointAt pointAt) {
  AppendKey(out, key);
  out += '[';
  for (int k = 1; k <= count; ++k) {
    out += (k - 1) % perLine == 0 ? "\n  " : " ";
    AppendPoint(out, pointAt(k));
    out += ',';
  }
  out += count > 0 ? "\n]\n" : "]\n";
}

std::string_view WellFunctionName(WellFunction function) {
  return kWellFunctionNames[static_cast<std::size_t>(function)];
}

std::string_view CorrectionName(UnconfinedCorrection correction) {
  return kUnconfinedCorrectionNames[static_cast<std::size_t>(correction)];
}

// The keys of the file's top, before its first table.
void AppendTop(std::string& out, const Problem& problem, std::string_view dataFileName) {
  const std::string name = dataFileName == "-" ? "standard input" : Quoted(dataFileName);
  out += "# The scenario of the data file " + name +
         ", as drawdown --to-scenario wrote it.\n"
         "# Its numbers are the data file's as they are: the default units (m, d, m3/d)\n"
         "# take them unchanged, whatever units the data file meant.\n";
  AppendStringLine(out, "title", DisplayText(problem.title));
  AppendStringLine(out, "well_function", WellFunctionName(problem.method.wellFunction));
  AppendStringLine(out, "map", problem.map == MapQuantity::kValue ? "value" : "drawdown");
  AppendFloatList(out, "times", problem.times);
  if (problem.wells.empty()) out += "wells = []\n";
}

void AppendAquifer(std::string& out, const Problem& problem) {
  const Aquifer& aquifer = problem.aquifer;
  out += "\n[aquifer]\n";
  AppendStringLine(out, "type", aquifer.unconfined() ? "unconfined" : "confined");
  AppendFloatLine(out, "transmissivity", aquifer.transmissivity.value());
  AppendFloatLine(out, "storativity", aquifer.storativity.value());
  // A confined aquifer's factor changes no drawdown, but the report lists it.
  const double factor = aquifer.inverseThickness.value();
  if (aquifer.unconfined() || factor != 0.0 || std::signbit(factor)) {
    AppendFloatLine(out, "inverse_thickness", factor);
  }
  if (aquifer.unconfined()) {
    AppendStringLine(out, "unconfined", CorrectionName(problem.method.unconfinedCorrection));
  }
}

void AppendWells(std::string& out, const Problem& problem) {
  for (int w = 1; w <= problem.wells.count(); ++w) {
    const Well& well = problem.wells[w];
    out += "\n[[wells]]\n";
    AppendStringLine(out, "name", std::string("W").append(std::to_string(w)));
    AppendFloatLine(out, "x", well.x.value());
    AppendFloatLine(out, "y", well.y.value());
    AppendFloatLine(out, "rate", well.rate.value());
  }
}

// The nodes a column a line, as the data file numbers them; a data file's
// nodes beyond its columns of cells are more columns.
void AppendGrid(std::string& out, const Problem& problem) {
  const int rows = problem.grid.rowCount;
  const NodeList& nodes = problem.nodes;
  out += "\n[grid]\n";
  AppendKey(out, "columns");
  out += std::to_string(nodes.empty() ? 0 : nodes.count() / rows) + '\n';
  AppendKey(out, "rows");
  out += std::to_string(nodes.empty() ? 1 : rows) + '\n';
  AppendFloatList(out, "levels", problem.levels);
  AppendPointList(out, "nodes", nodes.count(), rows, [&](int n) { return nodes[n]; });
  AppendPointList(out, "outline", problem.outline.count(), kPointsALine,
                  [&](int k) { return nodes[problem.outline[k]]; });
}

// A data file's regional part, gradient × x, which a flow towards +x from a
// reference on x = 0 is, computed so; none with a gradient of +0.
void AppendRegionalFlow(std::string& out, const Problem& problem) {
  const double gradient = problem.regional.gradient.value();
  if (gradient == 0.0 && !std::signbit(gradient)) return;
  out += "\n[regional_flow]\n";
  AppendFloatLine(out, "gradient", gradient);
  out += "direction = 90.0\nreference = [0.0, 0.0]\n";
}

}  // namespace

std::string ScenarioText(const Problem& problem, std::string_view dataFileName) {
  std::string out;
  AppendTop(out, problem, dataFileName);
  AppendAquifer(out, problem);
  AppendWells(out, problem);
  AppendGrid(out, problem);
  AppendRegionalFlow(out, problem);
  return out;
}

}  // namespace drawdown
