#include "flow/ENGO.h"

namespace nr {

NR_REGISTER(ENGO, "MenuLanguageButton")

}  // namespace nr
