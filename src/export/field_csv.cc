#include "export/field_csv.h"

#include "export/shortest_number.h"

namespace drawdown {
namespace {

void AppendRow(std::string& out, const Problem& problem, const Field& field, int t, int n) {
  out += std::to_string(t);
  out += ',';
  AppendShortest(out, problem.times[t].value());
  out += ',';
  out += std::to_string(n);
  const Point& node = problem.nodes[n];
  for (const Real number : {node.x, node.y, field.wellSum(n, t), field.drawdown(n, t)}) {
    out += ',';
    AppendShortest(out, number.value());
  }
  out += '\n';
}

}  // namespace

std::string FieldCsv(const Problem& problem, const Field& field) {
  std::string out;
  WriteFieldCsv(problem, field, [&out](std::string_view piece) { out += piece; });
  return out;
}

void WriteFieldCsv(const Problem& problem, const Field& field,
                   const std::function<void(std::string_view)>& write) {
  std::string piece;
  piece.reserve(kFieldCsvPieceRoom);
  piece = "time_index,time,node,x,y,drawdown,value\n";
  for (int t = 1; t <= problem.times.count(); ++t) {
    for (int n = 1; n <= problem.nodes.count(); ++n) {
      if (!field.InAquifer(n)) continue;
      AppendRow(piece, problem, field, t, n);
      if (piece.size() >= kFieldCsvPiece) {
        write(piece);
        piece.clear();
      }
    }
  }
  write(piece);
}

}  // namespace drawdown
