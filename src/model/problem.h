// The problem a run works on, as it was read: the plot window, the aquifer,
// how the field is computed, the wells, the evaluation times, the nodes and
// their grid numbering, the outline, the contour levels and the title. Every
// list is sized by what was read; what a kind of input file can hold is its
// reader's business alone.
#pragma once

#include <string>

#include "model/field_method.h"
#include "model/list.h"
#include "model/real.h"

namespace drawdown {

// The world window of the plots and the steps of their ticks, in metres.
struct PlotWindow {
  Real xMin, xMax, yMin, yMax;
  Real xStep, yStep;
};

struct Aquifer {
  Integer type = 0;  // 1: unconfined; anything else: confined
  Real transmissivity;
  Real storativity;
  Real regionalGradient;  // the base value is regionalGradient × x
  Real inverseThickness;  // factor of the unconfined correction

  bool unconfined() const { return type == 1; }
};

// How the field is computed: chosen by the run, the defaults giving the
// field as it has always been.
struct FieldMethod {
  WellFunction wellFunction = WellFunction::kCooperJacob;
  UnconfinedCorrection unconfinedCorrection = UnconfinedCorrection::kJacob;
};

struct Well {
  Real x, y;
  Real rate;  // positive: pumped
};

struct Point {
  Real x, y;
};

// The nodes form a structured grid numbered from 1 column by column: the
// node in column i and row j is node (i - 1) × rowCount + j.
struct GridNumbering {
  int cellColumnCount = 0;  // columns of cells: node columns minus one
  int rowCount = 0;         // nodes per column, the stride of the numbering
};

struct Problem {
  PlotWindow window;
  Aquifer aquifer;
  FieldMethod method;
  List<Well> wells;
  List<Real> times;  // the evaluation times, in the order given
  List<Point> nodes;
  GridNumbering grid;
  List<int> outline;  // node numbers, as given (the grid check vets them)
  List<Real> levels;  // the contour levels, in the order given
  std::string title;
};

}  // namespace drawdown
