#include "flow/FlowSteps.h"

#include "engine/core/Registry.h"

namespace nr {

bool switchComponent(const ObjectRef& r, std::string_view type, bool on) {
    Object* o = r.get();
    if (!o) return false;
    const TypeInfo* t = Registry::get().find(type);
    if (!t) return false;
    Component* c = o->get(*t);
    if (!c) return false;
    c->setEnabled(on);
    return true;
}

void playButtonSound(const ObjectRef& source, const std::string& clip) {
    // engine/audio has no audio source component yet; the buttons stay silent until it lands.
    (void)source;
    (void)clip;
}

}  // namespace nr
