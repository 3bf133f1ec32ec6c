/*
 * Reaches components by type name, so that callers need not know their classes. A lookup goes
 * through the type registry, and the enabling helpers and LightLink build on it. LightLink keeps a
 * handle and two field descriptions from bind and resolves the handle on each call, so once the
 * light is gone its getters return defaults and its setters do nothing.
 */
#include "player/Devices.h"

#include "engine/core/Registry.h"

namespace nr::devices {

Component* find(Object* o, std::string_view type) {
    if (!o || o->isDestroyed()) return nullptr;
    const TypeInfo* t = Registry::get().find(type);
    if (!t) return nullptr;
    // Derived types match too; with several matches the first in component order wins.
    for (auto& c : o->components())
        if (!c->isDestroyed() && c->type().isA(*t)) return c.get();
    return nullptr;
}

// False means that no such component was found, not that it is now off.
bool setEnabled(Object* o, std::string_view type, bool on) {
    Component* c = find(o, type);
    if (!c) return false;
    c->setEnabled(on);
    return true;
}

bool isEnabled(Object* o, std::string_view type) {
    Component* c = find(o, type);
    return c && c->enabled();
}

// Sounds wait for the audio source component of the audio service; until a scene object can carry
// one there is nothing to play on, exactly as for a speaker without a source.
void playOneShot(Object* source, const SoundClip& clip, float volume) {
    (void)source;
    (void)clip;
    (void)volume;
}

void playClip(Object* source, const SoundClip& clip) {
    (void)source;
    (void)clip;
}

// [SECTION] lights ---------------------------------------------------------------------------------
static const FieldInfo* fieldOfKind(const TypeInfo& t, std::string_view name, FieldKind kind) {
    // Walks from the type up through its bases, so a derived field wins over a base field of the
    // same name. The kind must match because the callers cast the raw address to float or Color.
    for (const TypeInfo* p = &t; p; p = p->base)
        for (auto& f : p->fields)
            if (f.name == name && f.kind == kind && !f.readOnly) return &f;
    return nullptr;
}

// Binding again replaces all three members, and a failed bind empties them. A light without a
// matching intensity or color field still binds; only that property falls back to its default.
bool LightLink::bind(Object* o) {
    Component* c = find(o, "Light");
    comp_ = c ? c->handle() : Handle{};
    intensity_ = c ? fieldOfKind(c->type(), "intensity", FieldKind::Float) : nullptr;
    color_ = c ? fieldOfKind(c->type(), "color", FieldKind::Color) : nullptr;
    return c != nullptr;
}

Component* LightLink::get() const { return static_cast<Component*>(HandleTable::lookup(comp_)); }
bool LightLink::valid() const { return get() != nullptr; }

bool LightLink::enabled() const {
    Component* c = get();
    return c && c->enabled();
}

void LightLink::setEnabled(bool on) {
    if (Component* c = get()) c->setEnabled(on);
}

float LightLink::intensity() const {
    Component* c = get();
    // Reads 0 when the light is gone or has no such field, so 0 alone does not tell a dark light
    // from a missing one.
    return c && intensity_ ? *static_cast<float*>(intensity_->access(c)) : 0.0f;
}

void LightLink::setIntensity(float v) {
    if (Component* c = get(); c && intensity_) *static_cast<float*>(intensity_->access(c)) = v;
}

Color LightLink::color() const {
    Component* c = get();
    return c && color_ ? *static_cast<Color*>(color_->access(c)) : Color::white();
}

void LightLink::setColor(Color v) {
    if (Component* c = get(); c && color_) *static_cast<Color*>(color_->access(c)) = v;
}

}  // namespace nr::devices
