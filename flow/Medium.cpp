#include "flow/Medium.h"

namespace nr {

NR_REGISTER(Medium, "QualityButton")

}  // namespace nr
