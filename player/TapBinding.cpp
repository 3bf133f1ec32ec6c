#include "player/TapBinding.h"

namespace nr {

NR_REGISTER(TapBinding, "Behaviour", NR_FIELD(onTapped))

void TapBinding::onTap() {
    Object* self = &object();
    // A copy: an operation may destroy this object, or change the list.
    std::vector<Binding> bindings = onTapped;
    for (auto& b : bindings) invokeBinding(b, self);
}

}  // namespace nr
