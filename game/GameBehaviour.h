#pragma once
// The base of the game's behaviours: one verb per job a scene script does, each with the one
// policy for what is missing. A verb handed an unset reference, or an object without the
// component the job needs, reports it once (scene, object, behaviour, field, as Behaviour::need
// does) and skips that step; nothing crashes and the game goes on.
//
//   show(Door);                            hide(Dialog);           setShown(Lamp, on);
//   switchComponent(PlayerCamera2, false); // the referenced component itself
//   switchComponents<Collider>(Door, false);  // every collider on the object
//   playSound(Sound, openSound, 0.8f);     // the source's clip becomes the sound, played once
//   playClip(Door, openMotion);            // motion on the object's clip player
//   darkenScreen(0.5f);                    clearScreen(0.3f);
//   start("show", showAfter(2, Note));     // wait-and-show
#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Behaviour.h"
#include "game/ScreenFade.h"

namespace nr {

// A sound asset ("door_creak" is sounds/door_creak.wav) and a motion clip ("door_open" is
// clips/door_open.json), as scene data names them.
using SoundRef = AssetRef<AudioClip>;
using ClipRef = AssetRef<AnimClip>;

class GameBehaviour : public Behaviour {
    NR_TYPE(GameBehaviour)
protected:
    // [SECTION] objects
    void show(const ObjectRef& o) { setShown(o, true); }
    void hide(const ObjectRef& o) { setShown(o, false); }
    void setShown(const ObjectRef& o, bool on);
    void destroyObject(const ObjectRef& o);
    void destroySelf() { destroy(&object()); }
    // Waits `seconds` of game time, then shows the object (started as a sequence of this behaviour).
    Sequence showAfter(float seconds, ObjectRef o);

    // [SECTION] components
    // The referenced component itself (a camera, a light, a collider).
    template <class C> void switchComponent(const Ref<C>& c, bool on) {
        if (need(c)) c->setEnabled(on);
    }
    // Every component of kind T on the object (its colliders, an image effect on a camera).
    template <class T> void switchComponents(const ObjectRef& carrier, bool on) {
        if (need(carrier)) switchOn(&carrier, carrier.get(), T::staticType(), on);
    }
    template <class T, class C> void switchComponents(const Ref<C>& carrier, bool on) {
        if (need(carrier)) switchOn(&carrier, carrier.gameObject(), T::staticType(), on);
    }
    // The hunters' way through a door (its NavMeshDoorways, on it and below): shut as the leaf
    // starts to close, open once it stands open. A door without one: nothing.
    void setDoorway(const ObjectRef& door, bool open) {
        if (need(door)) Navigation::setDoorwayOpen(door.get(), open);
    }

    // [SECTION] sounds
    // The game's event and button sound: the source's clip becomes `s`, played once over what
    // plays, at the source's volume x `volume`.
    void playSound(const Ref<AudioSource>& source, const SoundRef& s, float volume);
    void playSound(const ObjectRef& carrier, const SoundRef& s, float volume);
    // Lays `s` over what the source plays; its own clip stays.
    void playOneShot(const Ref<AudioSource>& source, const SoundRef& s, float volume);
    void playOneShot(const ObjectRef& carrier, const SoundRef& s, float volume);
    // Makes `s` the source's own sound and starts it from its beginning (looping if the source loops).
    void startSound(const Ref<AudioSource>& source, const SoundRef& s);

    // [SECTION] motion clips
    // Makes the clip the default of the object's clip player and plays it from the start.
    void playClip(const ObjectRef& carrier, const ClipRef& c);
    // Seconds; 0 when the clip is not set.
    static float clipLength(const ClipRef& c) { return c ? c->length() : 0.0f; }

    // [SECTION] screen fade
    static ScreenFade& screenFade() { return engine().shared<ScreenFade>(); }
    static void darkenScreen(float speed) { screenFade().darken(speed); }
    static void clearScreen(float speed) { screenFade().clear(speed); }

private:
    void switchOn(const void* field, Object* carrier, const TypeInfo& type, bool on);
    AudioSource* sourceOn(const ObjectRef& carrier, const SoundRef& s);
};

}  // namespace nr
