#include "run/range_warnings.h"

#include "model/model.h"

namespace drawdown {

void WarnOutsideCooperJacobRange(std::FILE* out, std::string_view source) {
  const int pairs = model.nodeCount * model.wellCount;
  for (int t = 1; t <= model.timeCount; ++t) {
    const CooperJacobRange& range = model.cooperJacobRange[t];
    if (range.pairsAboveFiveHundredths == 0) continue;
    std::fprintf(out,
                 "%.*s: time %d (%g): Cooper-Jacob errs by more than 2 %% at %d of %d "
                 "node-well pairs (u > 0.05), and %d of them have u >= 0.5625, where the "
                 "well's term is zero or negative; largest u %.4g; --well-function theis gives "
                 "the exact values\n",
                 static_cast<int>(source.size()), source.data(), t, model.times[t].value(),
                 range.pairsAboveFiveHundredths, pairs, range.pairsNotPositive, range.largestU);
  }
}

}  // namespace drawdown
