#include "flow/Ultra.h"

namespace nr {

NR_REGISTER(Ultra, "QualityButton")

}  // namespace nr
