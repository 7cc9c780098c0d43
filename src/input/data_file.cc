#include "input/data_file.h"

#include <string>
#include <utility>

#include "input/data_file_limits.h"
#include "model/site.h"

namespace drawdown {
namespace {

// How the node coordinates are given, and what the fill of modes 1 and 2
// needs on the way.
struct NodeLayout {
  int nodeCount = 0;
  Integer meshMode = 0;  // 0 nodes listed, 1 uniform spacing, 2 x and y lists
  int xCount = 0, yCount = 0;
  TextPosition fillCountsPosition;  // where the counts that drive the fill stand
};

// One read of one file: the input it takes its numbers from and the problem
// it fills, step by step in the file's order. The file is closed when the
// read ends, whatever failure ends it (the input may outlive the read).
class DataFileReader {
 public:
  explicit DataFileReader(TextInput& input) : input_(input) {}
  ~DataFileReader() { input_.Close(); }
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;

  Problem Read() {
    EnterPhase(Phase::kNone);
    ReadAquifer();
    ReadWells();
    ReadTimes();
    ReadGridSize();
    ReadNodes();
    ReadOutline();
    ReadLevels();
    ReadTitle();
    input_.Finish();
    return std::move(problem_);
  }

 private:
  // A line of a skip-line step ends here; a fault met on it ends the run.
  void EndLine() {
    input_.SkipLine();
    input_.Test();
  }

  // A list entry (one value or one coordinate pair) ends here.
  void EndEntry() { input_.Test(); }

  // A count of at most `capacity` entries; `what` names them.
  Integer ReadCount(int capacity, const char* what) {
    const Integer count = input_.ReadInteger();
    if (count > capacity) {
      FailInDataFile(
          kOverCapacity, input_.tokenPosition(),
          std::to_string(count) + " " + what + ", at most " + std::to_string(capacity) + " fit");
    }
    return count;
  }

  void ReadAquifer() {
    problem_.aquifer.type = input_.ReadInteger();
    EndLine();
    PlotWindow& window = problem_.window;
    window.xMin = input_.ReadReal();
    window.xMax = input_.ReadReal();
    window.yMin = input_.ReadReal();
    window.yMax = input_.ReadReal();
    window.xStep = input_.ReadReal();
    window.yStep = input_.ReadReal();
    EndLine();
    Aquifer& aquifer = problem_.aquifer;
    aquifer.transmissivity = input_.ReadReal();
    aquifer.storativity = input_.ReadReal();
    problem_.regional.gradient = input_.ReadReal();
    aquifer.inverseThickness = input_.ReadReal();
    EndLine();
  }

  void ReadWells() {
    problem_.wells = List<Well>(ReadCount(kMaxWells, "wells"));
    EndLine();
    for (Well& well : problem_.wells) {
      well.x = input_.ReadReal();
      well.y = input_.ReadReal();
      well.rate = input_.ReadReal();
      EndLine();
    }
  }

  void ReadTimes() {
    problem_.times = List<Real>(ReadCount(kMaxTimes, "evaluation times"));
    EndLine();
    for (Real& time : problem_.times) {
      time = input_.ReadReal();
      EndEntry();
    }
  }

  void ReadGridSize() {
    layout_.nodeCount = ReadCount(kMaxNodes, "nodes");
    problem_.grid.cellColumnCount = input_.ReadInteger();
    problem_.grid.rowCount = input_.ReadInteger();
    EndLine();
    layout_.meshMode = input_.ReadInteger();
    EndLine();
  }

  void ReadListedNodes() {
    for (int n = 1; n <= layout_.nodeCount; ++n) {
      nodes_[n].x = input_.ReadReal();
      nodes_[n].y = input_.ReadReal();
      EndEntry();
    }
  }

  // The counts of the fill are present in every mode; only the lists of mode
  // 2 bound them.
  void ReadFillCounts() {
    const bool listed = layout_.meshMode == 2;
    layout_.xCount = listed ? ReadCount(kMaxGridValues, "x values") : input_.ReadInteger();
    layout_.fillCountsPosition = input_.tokenPosition();
    layout_.yCount = listed ? ReadCount(kMaxGridValues, "y values") : input_.ReadInteger();
    EndLine();
  }

  // Node (i - 1) × rowCount + j, the node in column i and row j; a number
  // no data file can hold ends the run.
  int FillNode(int i, int j) {
    const int rows = problem_.grid.rowCount;
    const int n = (i - 1) * rows + j;
    if (n < 1 || n > kMaxNodes) {
      FailInDataFile(kOverCapacity, layout_.fillCountsPosition,
                     "the node fill of column " + std::to_string(i) + ", row " + std::to_string(j) +
                         " with " + std::to_string(rows) + " nodes a column gives node " +
                         std::to_string(n) + ", outside 1 to " + std::to_string(kMaxNodes));
    }
    site.node = n;
    return n;
  }

  void FillNodesFromLists(const List<Real>& xValues, const List<Real>& yValues) {
    for (int i = 1; i <= xValues.count(); ++i) {
      for (int j = 1; j <= yValues.count(); ++j) {
        Point& node = nodes_[FillNode(i, j)];
        node.x = xValues[i];
        node.y = yValues[j];
      }
    }
  }

  // The grid starts at the origin: node 1 lies at (0, 0). The node is
  // numbered, and checked, before its coordinates are computed, which may
  // overflow.
  void FillNodesBySpacing(Real spacingX, Real spacingY) {
    for (int i = 1; i <= layout_.xCount; ++i) {
      for (int j = 1; j <= layout_.yCount; ++j) {
        Point& node = nodes_[FillNode(i, j)];
        node.x = Real(i - 1) * spacingX;
        node.y = Real(j - 1) * spacingY;
      }
    }
  }

  void ReadGridValues() {
    List<Real> xValues(layout_.xCount);
    List<Real> yValues(layout_.yCount);
    for (Real& x : xValues) {
      x = input_.ReadReal();
      EndEntry();
    }
    for (Real& y : yValues) {
      y = input_.ReadReal();
      EndEntry();
    }
    FillNodesFromLists(xValues, yValues);
  }

  void ReadSpacing() {
    const Real spacingX = input_.ReadReal();
    const Real spacingY = input_.ReadReal();
    EndLine();
    FillNodesBySpacing(spacingX, spacingY);
  }

  // The fill may write any node a data file can hold, whatever the node
  // count says, so it fills a list of that many; the problem keeps the
  // counted nodes, a node the fill did not reach lying at (0, 0).
  void ReadNodes() {
    nodes_ = List<Point>(kMaxNodes);
    if (layout_.meshMode == 0) ReadListedNodes();
    ReadFillCounts();
    if (layout_.meshMode == 2) ReadGridValues();
    if (layout_.meshMode == 1) ReadSpacing();
    nodes_.Resize(layout_.nodeCount);
    problem_.nodes = std::move(nodes_);
  }

  void ReadOutline() {
    problem_.outline = List<int>(ReadCount(kMaxOutline, "outline entries"));
    EndLine();
    for (int& node : problem_.outline) {
      node = input_.ReadInteger();
      EndEntry();
    }
  }

  // With no level the skip passes over the whole line after the count's line.
  void ReadLevels() {
    problem_.levels = List<Real>(ReadCount(kMaxLevels, "levels"));
    EndLine();
    for (Real& level : problem_.levels) {
      level = input_.ReadReal();
      EndEntry();
    }
    EndLine();
  }

  void ReadTitle() {
    problem_.title = input_.ReadTitle(kMaxTitle);
    input_.Test();
  }

  TextInput& input_;
  Problem problem_;
  NodeLayout layout_;
  List<Point> nodes_;
};

}  // namespace

Problem ReadDataFile(TextInput& input) { return DataFileReader(input).Read(); }

Problem ReadDataBytes(std::string_view bytes) {
  TextInput input;
  input.OpenBytes(bytes.data(), bytes.size());
  return ReadDataFile(input);
}

}  // namespace drawdown
