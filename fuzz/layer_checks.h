// The GeoJSON layers' texts, checked against the solution they were made from.
// Each must be one strict JSON text ending in LF: a FeatureCollection whose
// foreign members name the program, its version, the data file and the
// title (with every byte outside valid UTF-8 as U+FFFD), with a crs member
// exactly when one is asked for, and features whose coordinates are finite
// and whose integer and real properties are written as such.
#pragma once

#include <string_view>

#include "export/map_layers.h"
#include "phases/run_phases.h"

namespace drawdown::fuzz {

// One Point per well, in order, at the well, with its number and rate.
void CheckWellsLayer(std::string_view text, const LayerOptions& options, const Problem& problem);

// No feature for an empty outline; else one LineString without properties
// through the outline nodes' positions and back to the first.
void CheckOutlineLayer(std::string_view text, const LayerOptions& options, const Problem& problem);

// LineStrings numbered 0, 1, 2 ... in order of time, each of a listed level
// and its time's value: traced again per time, every segment of the tracer
// is two consecutive points of exactly one line of its time and level, the
// lines hold nothing else, and only as many lines stay open as the
// segments' loose ends ask for. Needs the field computed and the contours
// traced once without failure.
void CheckContoursLayer(std::string_view text, const LayerOptions& options,
                        const Solution& solution);

}  // namespace drawdown::fuzz
