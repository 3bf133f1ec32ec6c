#include "flow/Low.h"

namespace nr {

NR_REGISTER(Low, "QualityButton")

}  // namespace nr
