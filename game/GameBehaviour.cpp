/*
 * Carries out the verbs of scene behaviours on objects, components, sounds and clips. Each verb
 * checks its references with need() and leaves the step out when one is lacking. The sound verbs
 * that take an object find its audio source through sourceOn(), and switchComponents() ends in
 * switchOn().
 */
#include "game/GameBehaviour.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/core/Format.h"

namespace nr {

NR_REGISTER_BASE(GameBehaviour, "Behaviour")

void GameBehaviour::setShown(const ObjectRef& o, bool on) {
    if (need(o)) o->setActive(on);
}

void GameBehaviour::destroyObject(const ObjectRef& o) {
    if (need(o)) destroy(o.get());
}

// `o` is taken by value because the sequence goes on after the caller has returned; a reference
// could dangle by the time the wait ends. It is checked only then, inside show().
Sequence GameBehaviour::showAfter(float seconds, ObjectRef o) {
    co_await wait(seconds);
    show(o);
}

void GameBehaviour::switchOn(const void* field, Object* carrier, const TypeInfo& type, bool on) {
    int n = 0;
    // Switches each match, derived types included. Destroyed components still in the list are not
    // counted, so an object left with only those is reported as lacking.
    for (auto& c : carrier->components())
        if (!c->isDestroyed() && c->type().isA(type)) {
            c->setEnabled(on);
            ++n;
        }
    if (n == 0)
        reportLackingAt(field, *carrier, std::string("no ") + type.name,
                        on ? "switching on skipped" : "switching off skipped");
}

AudioSource* GameBehaviour::sourceOn(const ObjectRef& carrier, const SoundRef& s) {
    if (!need(carrier) || !need(s)) return nullptr;
    auto* source = carrier->get<AudioSource>();
    // fieldName() works from the address of `s`, so callers must hand over the member itself, not
    // a copy.
    if (!source) reportLacking(carrier, *carrier, "no audio source", nr::format("sound \"{}\" skipped", fieldName(&s)));
    return source;
}

void GameBehaviour::playSound(const Ref<AudioSource>& source, const SoundRef& s, float volume) {
    if (need(source) && need(s)) source->setClipAndPlayOnce(s, volume);
}

void GameBehaviour::playSound(const ObjectRef& carrier, const SoundRef& s, float volume) {
    if (AudioSource* source = sourceOn(carrier, s)) source->setClipAndPlayOnce(s, volume);
}

void GameBehaviour::playOneShot(const Ref<AudioSource>& source, const SoundRef& s, float volume) {
    if (need(source) && need(s)) source->playOneShot(s, volume);
}

void GameBehaviour::playOneShot(const ObjectRef& carrier, const SoundRef& s, float volume) {
    if (AudioSource* source = sourceOn(carrier, s)) source->playOneShot(s, volume);
}

void GameBehaviour::startSound(const Ref<AudioSource>& source, const SoundRef& s) {
    if (!need(source) || !need(s)) return;
    // The clip has to be set first, since play() starts whatever clip the source holds.
    source->setClip(s);
    source->play();
}

void GameBehaviour::playClip(const ObjectRef& carrier, const ClipRef& c) {
    if (!need(carrier) || !need(c)) return;
    auto* anim = carrier->get<Animation>();
    if (!anim) {
        reportLacking(carrier, *carrier, "no clip player", nr::format("motion \"{}\" skipped", fieldName(&c)));
        return;
    }
    anim->play(c);
}

}  // namespace nr
