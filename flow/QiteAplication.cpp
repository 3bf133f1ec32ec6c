#include "flow/QiteAplication.h"

#include "engine/core/Engine.h"

namespace nr {

NR_REGISTER(QiteAplication, "MenuButton")

void QiteAplication::OnClick() { engine().quit(); }

}  // namespace nr
