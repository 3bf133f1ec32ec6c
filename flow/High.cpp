#include "flow/High.h"

namespace nr {

NR_REGISTER(High, "QualityButton")

}  // namespace nr
