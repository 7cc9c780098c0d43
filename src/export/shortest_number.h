// Numbers for data files: the shortest decimal text that reads back as the
// same double, with '.' as the decimal point whatever the locale.
#pragma once

#include <string>

namespace drawdown {

// Appends `value` (finite) in the shortest round-trip form: "0.1", "-250",
// "1e-05", "1.7e+38". The text is valid in JSON and in CSV.
void AppendShortest(std::string& out, double value);

}  // namespace drawdown
