#include "report/mesh_page.h"

#include <numbers>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/site.h"
#include "report/page_furniture.h"
#include "report/report_text.h"

namespace drawdown {
namespace {

constexpr double kPanelWidth = 300.0;
constexpr double kTableSize = 7.5;
constexpr double kTableLine = 10.5;
constexpr double kValueColumn = 118.0;

MapPoint NodePoint(int node) {
  return MapPoint{model.nodeX[node].value(), model.nodeY[node].value()};
}

bool IsNode(int node) { return node >= 1 && node <= model.nodeCount; }

void DrawEdge(PageCanvas& canvas, const MapFrame& frame, int from, int to) {
  if (!IsNode(from) || !IsNode(to)) return;
  const auto part = ClipSegment(NodePoint(from), NodePoint(to), frame.window());
  if (!part) return;
  const MapPoint p = frame.ToPage(part->first);
  const MapPoint q = frame.ToPage(part->second);
  Cairo().move_to(canvas.cr(), p.x, p.y);
  Cairo().line_to(canvas.cr(), q.x, q.y);
}

void DrawTriangles(PageCanvas& canvas, const MapFrame& frame) {
  for (int k = 1; k <= model.triangleCount; ++k) {
    const Triangle& t = model.triangles[k];
    DrawEdge(canvas, frame, t.corner1, t.corner2);
    DrawEdge(canvas, frame, t.corner2, t.corner3);
    DrawEdge(canvas, frame, t.corner3, t.corner1);
  }
  canvas.SetColour(Colour{0.6, 0.6, 0.6});
  Cairo().set_line_width(canvas.cr(), 0.3);
  Cairo().stroke(canvas.cr());
}

void DrawNodes(PageCanvas& canvas, const MapFrame& frame) {
  for (int node = 1; node <= model.nodeCount; ++node) {
    if (!frame.window().Contains(NodePoint(node))) continue;
    const MapPoint at = frame.ToPage(NodePoint(node));
    Cairo().new_sub_path(canvas.cr());
    Cairo().arc(canvas.cr(), at.x, at.y, 0.9, 0, 2 * std::numbers::pi);
  }
  canvas.SetColour(Colour{0.25, 0.25, 0.25});
  Cairo().fill(canvas.cr());
}

void DrawMesh(PageCanvas& canvas, const MapFrame& frame) {
  DrawTriangles(canvas, frame);
  DrawNodes(canvas, frame);
  OutlinePath(canvas, frame, OutlinePoints());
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

 private:
  void Line(const std::string& text) {
    canvas_.Text(MapPoint{box_.left + kValueColumn, y_ + 7}, text);
    y_ += kTableLine;
  }

  PageCanvas& canvas_;
  PageBox box_;
  double y_;
};

std::vector<std::string> Numbers(int count, const List<Real, kMaxTimesRead>& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= count; ++i) texts.push_back(NumberText(list[i].value()));
  return texts;
}

std::vector<std::string> LevelTexts() {
  std::vector<std::string> texts;
  for (int i = 1; i <= model.levelCount; ++i) texts.push_back(NumberText(model.levels[i].value()));
  return texts;
}

void DrawInputs(PageCanvas& canvas, const PageBox& box) {
  InputTable table(canvas, box);
  const FieldMethod method = DescribeFieldMethod();
  table.Heading("Aquifer");
  table.Row("type", model.aquiferType == 1
                        ? "unconfined (1)"
                        : "confined (" + std::to_string(model.aquiferType) + ")");
  table.Row("transmissivity T", NumberText(model.transmissivity.value()));
  table.Row("storativity S", NumberText(model.storativity.value()));
  table.Row("regional gradient", NumberText(model.regionalGradient.value()));
  table.Row("correction factor 1/b", NumberText(model.inverseThickness.value()) + " per m");
  table.Row("well function", method.wellFunction);
  table.Row("correction", method.correction);
  table.Heading("Wells");
  for (int well = 1; well <= model.wellCount; ++well) {
    const bool injecting = model.wellRate[well] < Real(0.0);
    table.Row("well " + std::to_string(well),
              "x " + NumberText(model.wellX[well].value()) + " m, y " +
                  NumberText(model.wellY[well].value()) + " m, rate " +
                  NumberText(model.wellRate[well].value()) + (injecting ? " (injecting)" : ""));
  }
  if (model.wellCount == 0) table.Row("none", "");
  table.Heading("Evaluation times and levels");
  table.Row("times", Numbers(model.timeCount, model.times));
  table.Row("contour levels in m", LevelTexts());
  table.Heading("Mesh");
  table.Row("nodes",
            std::to_string(model.nodeCount) + " in columns of " + std::to_string(model.rowCount));
  table.Row("triangles", std::to_string(model.triangleCount));
  table.Row("outline", std::to_string(model.outlineCount) + " nodes");
}

}  // namespace

void DrawMeshPage(PageCanvas& canvas, const PageInfo& info) {
  EnterPhase(Phase::kReport);
  const PageLayout layout = LayoutPage(kPanelWidth);
  const MapFrame frame(PlotWindow(), layout.mapArea);
  DrawHeader(canvas, layout.header,
             {"Mesh and inputs: " + std::to_string(model.nodeCount) + " nodes, " +
              std::to_string(model.triangleCount) + " triangles, " +
              std::to_string(model.wellCount) + " wells"});
  Cairo().save(canvas.cr());
  Cairo().rectangle(canvas.cr(), frame.box().left, frame.box().top, frame.box().width,
                    frame.box().height);
  Cairo().clip(canvas.cr());
  DrawMesh(canvas, frame);
  Cairo().restore(canvas.cr());
  DrawWells(canvas, frame);
  DrawAxes(canvas, frame);
  DrawInputs(canvas, layout.panel);
  DrawScaleBar(canvas, frame, MapPoint{layout.panel.left, layout.panel.bottom() - 30});
  DrawFooter(canvas, layout.footer, info);
  canvas.Check();
}

}  // namespace drawdown
