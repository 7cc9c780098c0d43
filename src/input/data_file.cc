#include "input/data_file.h"

#include <string>

#include "input/text_input.h"
#include "model/model.h"
#include "model/site.h"

namespace drawdown {
namespace {

TextInput input;
TextPosition fillCountsPosition;  // where the counts that drive the node fill stand

// A line of a skip-line step ends here; a fault met on it ends the run.
void EndLine() {
  input.SkipLine();
  input.Test();
}

// A list entry (one value or one coordinate pair) ends here.
void EndEntry() { input.Test(); }

// A count whose list holds at most `capacity` entries; `what` names them.
Integer ReadCount(int capacity, const char* what) {
  const Integer count = input.ReadInteger();
  if (count > capacity) {
    FailInDataFile(
        kOverCapacity, input.tokenPosition(),
        std::to_string(count) + " " + what + ", at most " + std::to_string(capacity) + " fit");
  }
  return count;
}

void ReadAquifer() {
  model.aquiferType = input.ReadInteger();
  EndLine();
  model.xMin = input.ReadReal();
  model.xMax = input.ReadReal();
  model.yMin = input.ReadReal();
  model.yMax = input.ReadReal();
  model.xStep = input.ReadReal();
  model.yStep = input.ReadReal();
  EndLine();
  model.transmissivity = input.ReadReal();
  model.storativity = input.ReadReal();
  model.regionalGradient = input.ReadReal();
  model.inverseThickness = input.ReadReal();
  EndLine();
}

void ReadWells() {
  model.wellCount = ReadCount(kMaxWells, "wells");
  EndLine();
  for (int i = 1; i <= model.wellCount; ++i) {
    model.wellX[i] = input.ReadReal();
    model.wellY[i] = input.ReadReal();
    model.wellRate[i] = input.ReadReal();
    EndLine();
  }
}

void ReadTimes() {
  model.timeCount = ReadCount(kMaxTimes, "evaluation times");
  EndLine();
  for (int t = 1; t <= model.timeCount; ++t) {
    model.times[t] = input.ReadReal();
    EndEntry();
  }
}

void ReadGridSize() {
  model.nodeCount = ReadCount(kMaxNodes, "nodes");
  model.cellColumnCount = input.ReadInteger();
  model.rowCount = input.ReadInteger();
  EndLine();
  model.meshMode = input.ReadInteger();
  EndLine();
}

void ReadListedNodes() {
  for (int n = 1; n <= model.nodeCount; ++n) {
    model.nodeX[n] = input.ReadReal();
    model.nodeY[n] = input.ReadReal();
    EndEntry();
  }
}

// The counts of the fill are present in every mode; only the lists of mode 2
// bound them.
void ReadFillCounts() {
  const bool listed = model.meshMode == 2;
  model.xCount = listed ? ReadCount(kMaxGridValues, "x values") : input.ReadInteger();
  fillCountsPosition = input.tokenPosition();
  model.yCount = listed ? ReadCount(kMaxGridValues, "y values") : input.ReadInteger();
  EndLine();
}

// Node (i - 1) × rowCount + j, the node in column i and row j; a number the
// store has no room for ends the run.
int FillNode(int i, int j) {
  const int n = (i - 1) * model.rowCount + j;
  if (n < 1 || n > kMaxNodes) {
    FailInDataFile(kOverCapacity, fillCountsPosition,
                   "the node fill of column " + std::to_string(i) + ", row " + std::to_string(j) +
                       " with " + std::to_string(model.rowCount) + " nodes a column gives node " +
                       std::to_string(n) + ", outside 1 to " + std::to_string(kMaxNodes));
  }
  site.node = n;
  return n;
}

void FillNodesFromLists() {
  for (int i = 1; i <= model.xCount; ++i) {
    for (int j = 1; j <= model.yCount; ++j) {
      const int n = FillNode(i, j);
      model.nodeX[n] = model.xValues[i];
      model.nodeY[n] = model.yValues[j];
    }
  }
}

// The grid starts at the origin: node 1 lies at (0, 0).
void FillNodesBySpacing() {
  for (int i = 1; i <= model.xCount; ++i) {
    for (int j = 1; j <= model.yCount; ++j) {
      const int n = FillNode(i, j);
      model.nodeX[n] = Real(i - 1) * model.spacingX;
      model.nodeY[n] = Real(j - 1) * model.spacingY;
    }
  }
}

void ReadGridValues() {
  for (int i = 1; i <= model.xCount; ++i) {
    model.xValues[i] = input.ReadReal();
    EndEntry();
  }
  for (int j = 1; j <= model.yCount; ++j) {
    model.yValues[j] = input.ReadReal();
    EndEntry();
  }
  FillNodesFromLists();
}

void ReadSpacing() {
  model.spacingX = input.ReadReal();
  model.spacingY = input.ReadReal();
  EndLine();
  FillNodesBySpacing();
}

void ReadNodes() {
  if (model.meshMode == 0) ReadListedNodes();
  ReadFillCounts();
  if (model.meshMode == 2) ReadGridValues();
  if (model.meshMode == 1) ReadSpacing();
}

void ReadOutline() {
  model.outlineCount = ReadCount(kMaxOutline, "outline entries");
  EndLine();
  for (int k = 1; k <= model.outlineCount; ++k) {
    model.outlineNodes[k] = input.ReadInteger();
    EndEntry();
  }
}

// With no level the skip passes over the whole line after the count's line.
void ReadLevels() {
  model.levelCount = ReadCount(kMaxLevels, "levels");
  EndLine();
  for (int k = 1; k <= model.levelCount; ++k) {
    model.levels[k] = input.ReadReal();
    EndEntry();
  }
  EndLine();
}

void ReadTitle() {
  input.ReadTitle(model.title);
  input.Test();
}

}  // namespace

void OpenDataFile(std::string_view name, std::string_view inputAhead) {
  input.Open(name, inputAhead);
}

void OpenDataBytes(const char* bytes, std::size_t size) { input.OpenBytes(bytes, size); }

void ReadDataFile() {
  EnterPhase(Phase::kNone);
  ReadAquifer();
  ReadWells();
  ReadTimes();
  ReadGridSize();
  ReadNodes();
  ReadOutline();
  ReadLevels();
  ReadTitle();
  input.Finish();
}

std::string_view StandardInputAfterData() { return input.UnreadInput(); }

}  // namespace drawdown
