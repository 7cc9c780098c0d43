#include "report/mesh_page.h"

#include <numbers>
#include <string>
#include <vector>

#include "contours/field_contours.h"
#include "mesh/grid_lines.h"
#include "model/site.h"
#include "report/page_furniture.h"
#include "report/report_text.h"

namespace drawdown {
namespace {

constexpr double kPanelWidth = 300.0;
constexpr double kTableSize = 7.5;
constexpr double kTableLine = 10.5;
constexpr double kValueColumn = 118.0;

MapPoint NodePoint(const Problem& problem, int node) {
  const Point& at = problem.nodes[node];
  return MapPoint{at.x.value(), at.y.value()};
}

void DrawEdge(PageCanvas& canvas, const MapFrame& frame, const Problem& problem, int from, int to) {
  if (!problem.nodes.Holds(from) || !problem.nodes.Holds(to)) return;
  const auto part = ClipSegment(NodePoint(problem, from), NodePoint(problem, to), frame.window());
  if (!part) return;
  const MapPoint p = frame.ToPage(part->first);
  const MapPoint q = frame.ToPage(part->second);
  Cairo().move_to(canvas.cr(), p.x, p.y);
  Cairo().line_to(canvas.cr(), q.x, q.y);
}

void DrawTriangles(PageCanvas& canvas, const MapFrame& frame, const Problem& problem,
                   const Mesh& mesh) {
  mesh.ForEachTriangle([&](int, const Triangle& t) {
    DrawEdge(canvas, frame, problem, t.corner1, t.corner2);
    DrawEdge(canvas, frame, problem, t.corner2, t.corner3);
    DrawEdge(canvas, frame, problem, t.corner3, t.corner1);
  });
  canvas.SetColour(Colour{0.6, 0.6, 0.6});
  Cairo().set_line_width(canvas.cr(), 0.3);
  Cairo().stroke(canvas.cr());
}

void DrawNodes(PageCanvas& canvas, const MapFrame& frame, const Problem& problem) {
  for (int node = 1; node <= problem.nodes.count(); ++node) {
    if (!frame.window().Contains(NodePoint(problem, node))) continue;
    const MapPoint at = frame.ToPage(NodePoint(problem, node));
    Cairo().new_sub_path(canvas.cr());
    Cairo().arc(canvas.cr(), at.x, at.y, 0.9, 0, 2 * std::numbers::pi);
  }
  canvas.SetColour(Colour{0.25, 0.25, 0.25});
  Cairo().fill(canvas.cr());
}

// Every n-th line of the grid, for a grid too dense to draw each triangle
// and node (GridLineStep); the outline follows.
void DrawGridLines(PageCanvas& canvas, const MapFrame& frame, const Problem& problem, int step) {
  const int rows = problem.grid.rowCount;
  const int columns = problem.grid.cellColumnCount + 1;
  const auto node = [rows](int i, int j) { return (i - 1) * rows + j; };
  for (int i = 1; i <= columns; i += step) {
    for (int j = 1; j < rows; ++j) DrawEdge(canvas, frame, problem, node(i, j), node(i, j + 1));
  }
  for (int j = 1; j <= rows; j += step) {
    for (int i = 1; i < columns; ++i) DrawEdge(canvas, frame, problem, node(i, j), node(i + 1, j));
  }
  canvas.SetColour(Colour{0.6, 0.6, 0.6});
  Cairo().set_line_width(canvas.cr(), 0.3);
  Cairo().stroke(canvas.cr());
}

void DrawMesh(PageCanvas& canvas, const MapFrame& frame, const Problem& problem, const Mesh& mesh,
              int step) {
  if (step > 1) {
    DrawGridLines(canvas, frame, problem, step);
  } else {
    DrawTriangles(canvas, frame, problem, mesh);
    DrawNodes(canvas, frame, problem);
  }
  OutlinePath(canvas, frame, OutlinePoints(problem));
  canvas.SetColour(kBlack);
  Cairo().set_line_width(canvas.cr(), 1.2);
  Cairo().stroke(canvas.cr());
}

// Rows of a name and its value, the value wrapped to the column's width.
class InputTable {
 public:
  InputTable(PageCanvas& canvas, const PageBox& box) : canvas_(canvas), box_(box), y_(box.top) {}

  void Heading(const std::string& text) {
    y_ += 4;
    canvas_.SetFont(8.5, true);
    canvas_.Text(MapPoint{box_.left, y_ + 8}, text);
    y_ += 14;
  }
  void Row(const std::string& name, const std::vector<std::string>& values) {
    canvas_.SetFont(kTableSize);
    canvas_.Text(MapPoint{box_.left, y_ + 7}, name);
    std::string line;
    for (const std::string& value : values) {
      std::string longer = line;
      if (!longer.empty()) longer += ", ";
      longer += value;
      if (!line.empty() && canvas_.TextWidth(longer) > box_.width - kValueColumn) {
        Line(line + ",");
        line = value;
      } else {
        line = longer;
      }
    }
    Line(line);
  }
  void Row(const std::string& name, const std::string& value) {
    Row(name, std::vector<std::string>{value});
  }
  double end() const { return y_; }

 private:
  void Line(const std::string& text) {
    canvas_.Text(MapPoint{box_.left + kValueColumn, y_ + 7}, text);
    y_ += kTableLine;
  }

  PageCanvas& canvas_;
  PageBox box_;
  double y_;
};

std::vector<std::string> Numbers(const List<Real>& list) {
  std::vector<std::string> texts;
  for (const Real number : list) texts.push_back(NumberText(number.value()));
  return texts;
}

// The aquifer's type, with a data file's number for it.
std::string AquiferType(const Aquifer& aquifer) {
  if (aquifer.leaky()) return "leaky";
  if (aquifer.unconfined()) return "unconfined (1)";
  return "confined (" + std::to_string(aquifer.type) + ")";
}

void DrawAquifer(InputTable& table, const Problem& problem) {
  const Aquifer& aquifer = problem.aquifer;
  const FieldMethodText method = DescribeFieldMethod(problem.method, aquifer);
  const std::string unit = LengthUnit(problem);
  table.Heading("Aquifer");
  table.Row("type", AquiferType(aquifer));
  table.Row("transmissivity T",
            NumberText(aquifer.transmissivity.value()) + TransmissivityUnit(problem));
  table.Row("storativity S", NumberText(aquifer.storativity.value()));
  if (aquifer.leaky()) {
    table.Row("leakage factor B", NumberText(aquifer.leakageFactor.value()) + " " + unit);
  }
  for (const auto& [name, value] : DescribeRegionalFlow(problem)) table.Row(name, value);
  table.Row("correction factor 1/b", NumberText(aquifer.inverseThickness.value()) + " per " + unit);
  table.Row("well function", method.wellFunction);
  table.Row("correction", method.correction);
}

// A well's number, and its name where it has one (a scenario's).
std::string WellName(int number, const Well& well) {
  std::string name = "well " + std::to_string(number);
  if (!well.name.empty()) name += " (" + DisplayText(well.name) + ")";
  return name;
}

// Each well's place in full and its rate, in the problem's units; pieces
// that wrap apart where the column is too narrow for them.
void DrawWellTable(InputTable& table, const Problem& problem) {
  const List<Well>& wells = problem.wells;
  // Built by appending: GCC 12's release build warns falsely of overlap in
  // " " + a temporary.
  std::string unit(1, ' ');
  unit += LengthUnit(problem);
  table.Heading("Wells");
  for (int number = 1; number <= wells.count(); ++number) {
    const Well& well = wells[number];
    const bool injecting = well.rate < Real(0.0);
    table.Row(WellName(number, well),
              std::vector<std::string>{"x " + CoordinateText(well.x.value()) + unit,
                                       "y " + CoordinateText(well.y.value()) + unit,
                                       "rate " + NumberText(well.rate.value()) + RateUnit(problem) +
                                           (injecting ? " (injecting)" : "")});
  }
  if (wells.empty()) table.Row("none", "");
}

// Returns where the table ends.
double DrawInputs(PageCanvas& canvas, const PageBox& box, const Problem& problem,
                  const Mesh& mesh) {
  InputTable table(canvas, box);
  DrawAquifer(table, problem);
  DrawWellTable(table, problem);
  table.Heading("Evaluation times and levels");
  table.Row(problem.units.time.empty() ? "times" : "times in " + problem.units.time,
            Numbers(problem.times));
  table.Row("contour levels in " + LengthUnit(problem), Numbers(problem.levels));
  table.Heading("Mesh");
  table.Row("nodes", std::to_string(problem.nodes.count()) + " in columns of " +
                         std::to_string(problem.grid.rowCount));
  table.Row("triangles", std::to_string(mesh.triangleCount()));
  table.Row("outline", std::to_string(problem.outline.count()) + " nodes");
  return table.end();
}

// Names the lines drawn where the grid is too dense for every line.
std::string MeshHeadline(const Problem& problem, const Mesh& mesh, int step) {
  std::string line = "Mesh and inputs: " + std::to_string(problem.nodes.count()) + " nodes, " +
                     std::to_string(mesh.triangleCount()) + " triangles, " +
                     std::to_string(problem.wells.count()) + " wells";
  if (step > 1) {
    line += "; " + ThinnedLinesCaption(step);
  }
  return line;
}

}  // namespace

void DrawMeshPage(PageCanvas& canvas, const Problem& problem, const Mesh& mesh,
                  const PageInfo& info) {
  EnterPhase(Phase::kReport);
  const PageLayout layout = LayoutPage(kPanelWidth);
  const MapFrame frame(MapWindow(problem.window), layout.mapArea);
  const MapPoint room = MapRoom(layout.mapArea);
  const int step = GridLineStep(problem.grid, static_cast<int>(room.x), static_cast<int>(room.y));
  DrawHeader(canvas, layout.header, problem.title, {MeshHeadline(problem, mesh, step)});
  Cairo().save(canvas.cr());
  Cairo().rectangle(canvas.cr(), frame.box().left, frame.box().top, frame.box().width,
                    frame.box().height);
  Cairo().clip(canvas.cr());
  DrawMesh(canvas, frame, problem, mesh, step);
  Cairo().restore(canvas.cr());
  DrawBoundaryLines(canvas, frame, AquiferBoundaries(problem));
  DrawWells(canvas, frame, problem.wells);
  DrawAxes(canvas, frame, problem.window, LengthUnit(problem));
  const double inputsEnd = DrawInputs(canvas, layout.panel, problem, mesh);
  DrawPanelFoot(canvas, frame, layout.panel, inputsEnd, problem.titleBlock, LengthUnit(problem));
  DrawFooter(canvas, layout.footer, info);
  canvas.Check();
}

}  // namespace drawdown
