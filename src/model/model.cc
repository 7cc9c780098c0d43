#include "model/model.h"

namespace drawdown {

Model model;

}  // namespace drawdown
