/*
 * Counts a tap, then invokes the bound operations in order.
 */
#include "engine/scene/Bindings.h"

namespace nr {

NR_REGISTER(TapBinding, "Behaviour", NR_FIELD(onTapped), NR_PROP("taps", taps))

void runBindings(const std::vector<Binding>& bindings, Object* self) {
    std::vector<Binding> copy = bindings;
    ObjectRef alive(self);
    // Looked up anew each time: null once self's handle is released.
    for (auto& b : copy) invokeBinding(b, alive.get());
}

void TapBinding::onTap() {
    ++taps_;
    runBindings(onTapped, &object());
}

}  // namespace nr
