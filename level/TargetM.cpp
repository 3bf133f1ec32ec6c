#include "level/TargetM.h"

#include <vector>

namespace nr {

NR_REGISTER(TargetM, "LevelBehaviour", NR_REQUIRED(Target), NR_FIELD(TargetMessage))

// Only operations that take no argument answer: one that wants a value is not this message.
void TargetM::onStart() {
    if (!need(Target) || TargetMessage.empty()) return;
    std::vector<Handle> receivers;
    for (auto& c : Target->components())
        if (const OpInfo* op = c->type().op(TargetMessage); op && op->arg == Value::Kind::None)
            receivers.push_back(c->handle());
    for (Handle h : receivers)
        if (auto* c = static_cast<Component*>(HandleTable::lookup(h)); c && !c->isDestroyed())
            c->type().op(TargetMessage)->invoke(*c, *c->type().op(TargetMessage), Value{});
}

}  // namespace nr
