#include "export/field_csv.h"

#include "export/shortest_number.h"
#include "model/model.h"

namespace drawdown {
namespace {

void AppendRow(std::string& out, int t, int n) {
  out += std::to_string(t);
  out += ',';
  AppendShortest(out, model.times[t].value());
  out += ',';
  out += std::to_string(n);
  for (const Real number :
       {model.nodeX[n], model.nodeY[n], model.wellSumTable[n][t], model.drawdownTable[n][t]}) {
    out += ',';
    AppendShortest(out, number.value());
  }
  out += '\n';
}

}  // namespace

std::string FieldCsv() {
  std::string out = "time_index,time,node,x,y,drawdown,value\n";
  for (int t = 1; t <= model.timeCount; ++t) {
    for (int n = 1; n <= model.nodeCount; ++n) AppendRow(out, t, n);
  }
  return out;
}

}  // namespace drawdown
