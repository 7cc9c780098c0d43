#include "fuzz_checks.h"

#include <string>

#include "input/data_file_limits.h"

namespace drawdown::fuzz {

void CheckFailure(const Failure& failure) {
  const int code = failure.code();
  Expect(code == kMalformedNumber || code == kDivisionByZero || code == kOverCapacity ||
             code == kOverflow || code == kInvalidOperation || code == kDewatered,
         "a failure code that bytes in memory cannot cause");
  const std::string message = failure.Message();
  Expect(message.starts_with("Runtime error ") && message.ends_with(".\r\n"),
         "a malformed failure message");
  Expect(!failure.detail().empty(), "a failure without detail");
}

void CheckProblemAfterRead(const Problem& problem) {
  Expect(problem.wells.count() <= kMaxWells, "wells beyond capacity");
  Expect(problem.times.count() <= kMaxTimes, "times beyond capacity");
  Expect(problem.nodes.count() <= kMaxNodes, "nodes beyond capacity");
  Expect(problem.outline.count() <= kMaxOutline, "outline beyond capacity");
  Expect(problem.levels.count() <= kMaxLevels, "levels beyond capacity");
  Expect(problem.title.size() <= static_cast<std::size_t>(kMaxTitle), "title too long");
}

}  // namespace drawdown::fuzz
