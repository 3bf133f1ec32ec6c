#include "flow/RUSO.h"

namespace nr {

NR_REGISTER(RUSO, "MenuLanguageButton")

}  // namespace nr
