#include "flow/RUSLEN.h"

namespace nr {

NR_REGISTER(RUSLEN, "FirstLanguageButton")

}  // namespace nr
