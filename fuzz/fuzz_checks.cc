#include "fuzz_checks.h"

#include <string>

#include "model/model.h"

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

void CheckStoreAfterRead() {
  Expect(model.wellCount <= kMaxWells, "wells beyond capacity");
  Expect(model.timeCount <= kMaxTimes, "times beyond capacity");
  Expect(model.nodeCount <= kMaxNodes, "nodes beyond capacity");
  Expect(model.outlineCount <= kMaxOutline, "outline beyond capacity");
  Expect(model.levelCount <= kMaxLevels, "levels beyond capacity");
  Expect(model.title.view().size() <= static_cast<std::size_t>(kMaxTitle), "title too long");
}

}  // namespace drawdown::fuzz
