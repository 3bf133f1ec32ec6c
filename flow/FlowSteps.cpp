#include "flow/FlowSteps.h"

#include "engine/core/Registry.h"

namespace nr {

// The flow code reaches engine components (cameras, image effects, audio sources, the look
// control) through the registry by their type and field names, as scene data does, so it needs no
// render, audio or kit header.
Component* componentOf(Object* o, std::string_view type, bool inChildren) {
    if (!o) return nullptr;
    const TypeInfo* t = Registry::get().find(type);
    if (!t) return nullptr;
    if (Component* c = o->get(*t)) return c;
    if (!inChildren) return nullptr;
    for (Object* child : o->children())
        if (Component* c = componentOf(child, type, true)) return c;
    return nullptr;
}

bool switchComponent(const ObjectRef& r, std::string_view type, bool on) {
    Component* c = componentOf(r.get(), type, false);
    if (!c) return false;
    c->setEnabled(on);
    return true;
}

bool setFloatField(Component* c, std::string_view field, float v) {
    if (!c) return false;
    const FieldInfo* f = c->type().field(field);
    if (!f || f->kind != FieldKind::Float || !f->access) return false;
    *static_cast<float*>(f->access(c)) = v;
    return true;
}

void playButtonSound(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip) {
    AudioSource* s = source.get();
    if (!s || !clip) return;
    s->setClip(clip);
    s->playOneShot(clip, 1);
}

}  // namespace nr
