// A scenario file: the problem of a run as TOML, with named keys and units,
// read into the same Problem a data file gives, and what else it sets for
// the run.
#pragma once

#include <string>
#include <string_view>

#include "model/problem.h"

namespace drawdown {

struct Scenario {
  Problem problem;  // its method as the file chose it
  std::string crs;  // the coordinates' system for the GeoJSON; empty when not given
};

// The method a scenario is computed by: the file's, but for each part the
// run chose itself (`chosen`, where given), as an option on the command line
// or on the page overrides the file.
FieldMethod MethodOverFile(const FieldMethod& file, const FieldMethod& chosen,
                           bool wellFunctionGiven, bool unconfinedGiven);

// Whether the command line's `name` is a scenario file: it ends in ".toml".
bool IsScenarioFileName(std::string_view name);

// The scenario in `bytes`, read from the file `name`. Throws Failure
// kScenarioUnreadable at the line and column of the first fault, its detail
// naming the key.
Scenario ReadScenario(std::string_view bytes, std::string_view name);

// ReadScenario of the file `name`; one that cannot be read is kFileNotOpened.
Scenario ReadScenarioFile(const std::string& name);

}  // namespace drawdown
