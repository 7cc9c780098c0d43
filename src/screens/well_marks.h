// The well marks that both screens draw.
#pragma once

namespace drawdown {

// One mark (character code 22) centred on every well, in well order.
void DrawWellMarks();

}  // namespace drawdown
