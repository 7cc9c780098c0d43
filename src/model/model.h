// The one store that holds all data of a run. Each phase fills its share in
// turn (dialogue, data file, mesh topology, drawdown field) and the screens
// only read it. Every list has a fixed capacity and is indexed from 1.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "model/field_method.h"
#include "model/real.h"

namespace drawdown {

// A fixed-capacity list indexed from 1 to N.
template <typename T, int N>
class List {
 public:
  static constexpr int kCapacity = N;

  T& operator[](int i) {
    assert(i >= 1 && i <= N);
    return items_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](int i) const {
    assert(i >= 1 && i <= N);
    return items_[static_cast<std::size_t>(i - 1)];
  }

 private:
  std::array<T, N> items_{};
};

// A string of at most N bytes, stored in place.
template <int N>
class FixedString {
 public:
  static constexpr int kCapacity = N;

  // Keeps the first N bytes of `text`.
  void Assign(std::string_view text) {
    length_ = text.size() < N ? static_cast<int>(text.size()) : N;
    text.copy(bytes_.data(), static_cast<std::size_t>(length_));
  }
  std::string_view view() const { return {bytes_.data(), static_cast<std::size_t>(length_)}; }

 private:
  std::array<char, N> bytes_{};
  int length_ = 0;
};

struct Triangle {
  Integer corner1 = 0;
  Integer corner2 = 0;
  Integer corner3 = 0;
};

// Where the Cooper-Jacob line strays from the Theis solution at one time,
// over all node-well pairs, with u = r^2 S / (4 T t).
struct CooperJacobRange {
  double largestU = 0.0;
  Integer pairsAboveFiveHundredths = 0;  // u > 0.05: an error beyond about 2 %
  Integer pairsNotPositive = 0;          // u >= 0.5625: a term of zero or below
};

inline constexpr int kMaxWells = 10;
inline constexpr int kMaxTimesRead = 20;
inline constexpr int kMaxTimes = 5;  // time slots of the drawdown table
inline constexpr int kMaxGridValues = 22;
inline constexpr int kMaxNodes = 800;
inline constexpr int kMaxOutline = 800;
inline constexpr int kMaxLevels = 22;
inline constexpr int kMaxTriangles = 1500;
inline constexpr int kMaxFileName = 20;
inline constexpr int kMaxTitle = 80;

// The contour levels, in the order the data file gives them.
using LevelList = List<Real, kMaxLevels>;

struct Model {
  FixedString<kMaxFileName> dataFileName;

  // Chosen by the run; the defaults give the field as it has always been.
  WellFunction wellFunction = WellFunction::kCooperJacob;
  UnconfinedCorrection unconfinedCorrection = UnconfinedCorrection::kJacob;

  // From the data file.
  Integer aquiferType = 0;                    // 1: unconfined; anything else: confined
  Real xMin, xMax, yMin, yMax, xStep, yStep;  // the plot window and tick steps
  Real transmissivity;
  Real storativity;
  Real regionalGradient;
  Real inverseThickness;  // factor of the unconfined correction
  Integer wellCount = 0;
  List<Real, kMaxWells> wellX, wellY, wellRate;
  Integer timeCount = 0;
  List<Real, kMaxTimesRead> times;
  Integer nodeCount = 0;
  Integer cellColumnCount = 0;  // columns of cells: node columns minus one
  Integer rowCount = 0;         // nodes per column, the stride of the numbering
  Integer meshMode = 0;         // 0 nodes listed, 1 uniform spacing, 2 x and y lists
  Integer xCount = 0, yCount = 0;
  List<Real, kMaxGridValues> xValues, yValues;
  Real spacingX, spacingY;
  List<Real, kMaxNodes> nodeX, nodeY;
  Integer outlineCount = 0;
  List<Integer, kMaxOutline> outlineNodes;
  Integer levelCount = 0;
  LevelList levels;
  FixedString<kMaxTitle> title;

  // From the mesh topology.
  Integer triangleCount = 0;
  List<Triangle, kMaxTriangles> triangles;
  List<Integer, kMaxNodes> inLastRow, inFirstRow, inLastColumn, inFirstColumn;

  // From the drawdown field: drawdownTable[node][time] is the value the maps
  // contour, the base value plus wellSumTable[node][time], the superposed
  // drawdown of the wells alone.
  List<List<Real, kMaxTimes>, kMaxNodes> drawdownTable;
  List<List<Real, kMaxTimes>, kMaxNodes> wellSumTable;
  // Also from the field, with the Cooper-Jacob well function only: one per time.
  List<CooperJacobRange, kMaxTimes> cooperJacobRange;
};

// The store of this run.
extern Model model;

// Whether n numbers one of the store's nodes, 1..nodeCount.
inline bool IsNode(int n) { return n >= 1 && n <= model.nodeCount; }

}  // namespace drawdown
