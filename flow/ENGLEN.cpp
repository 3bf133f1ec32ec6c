#include "flow/ENGLEN.h"

namespace nr {

NR_REGISTER(ENGLEN, "FirstLanguageButton")

}  // namespace nr
