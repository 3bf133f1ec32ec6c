#include "level/LevelKit.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(LevelBehaviour, "Behaviour")

void LevelBehaviour::setShown(const ObjectRef& o, const char* field, bool on) {
    if (!required(o, field)) return;
    o->setActive(on);
}

void LevelBehaviour::destroyObject(const ObjectRef& o, const char* field) {
    if (!required(o, field)) return;
    destroy(o.get());
}

void LevelBehaviour::componentOn(const ObjectRef& o, const char* field, std::string_view type, bool on) {
    if (!required(o, field)) return;
    for (auto& c : o->components())
        if (!c->isDestroyed() && c->type().isA(type)) c->setEnabled(on);
}

void LevelBehaviour::colliderOn(const ObjectRef& o, const char* field, bool on) {
    componentOn(o, field, "Collider", on);
}

void LevelBehaviour::cameraOn(const Ref<Camera>& cam, const char* field, bool on) {
    if (!required(cam, field)) return;
    cam->setEnabled(on);
}

void LevelBehaviour::playSound(const ObjectRef& carrier, const char* carrierField, const SoundRef& s,
                               const char* soundField, float volume) {
    if (!required(carrier, carrierField) || !required(s, soundField)) return;
    auto* source = carrier->get<AudioSource>();
    if (!source) {
        log().error("{}: {} on \"{}\": \"{}\" ({}) has no audio source; sound \"{}\" skipped",
                    object().scene().name(), type().name, object().path(), carrier->path(), carrierField, soundField);
        return;
    }
    source->setClipAndPlayOnce(s, volume);
}

void LevelBehaviour::playSound(const Ref<AudioSource>& source, const char* sourceField, const SoundRef& s,
                               const char* soundField, float volume) {
    if (!required(source, sourceField) || !required(s, soundField)) return;
    source->setClipAndPlayOnce(s, volume);
}

void LevelBehaviour::playClip(const ObjectRef& carrier, const char* carrierField, const ClipRef& c,
                              const char* clipField) {
    if (!required(carrier, carrierField) || !required(c, clipField)) return;
    auto* anim = carrier->get<Animation>();
    if (!anim) {
        log().error("{}: {} on \"{}\": \"{}\" ({}) has no clip player; motion \"{}\" skipped",
                    object().scene().name(), type().name, object().path(), carrier->path(), carrierField, clipField);
        return;
    }
    anim->play(c);
}

float LevelBehaviour::clipLength(const ClipRef& c, const char* clipField) const {
    return c ? c->length() : 0.0f;
}

}  // namespace nr
