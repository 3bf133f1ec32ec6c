#pragma once
// The few engine parts the player's equipment switches, in one place: sounds on audio sources,
// and image effects and colliders switched on and off. Every call takes what may be missing
// (an unset source, a camera without the effect) and then does nothing, as the equipment must.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"

namespace nr {

using SoundClip = AssetRef<AudioClip>;

namespace devices {

// Plays `clip` once over whatever the source plays, at volume x `volume`.
inline void playOneShot(AudioSource* source, const SoundClip& clip, float volume) {
    if (source && clip) source->playOneShot(clip, volume);
}
// Makes `clip` the source's own clip and plays it from its start.
inline void playClip(AudioSource* source, const SoundClip& clip) {
    if (!source) return;
    source->setClip(clip);
    if (clip) source->play();
}
// Makes `clip` the source's own clip and plays it once at volume x `volume` (the camera view's
// switch sounds, a button's sound).
inline void setAndPlayOnce(AudioSource* source, const SoundClip& clip, float volume) {
    if (source && clip) source->setClipAndPlayOnce(clip, volume);
}
// The audio source carried by a scene object.
inline AudioSource* sourceOn(const ObjectRef& o) { return o ? o->get<AudioSource>() : nullptr; }

// Switches the first component of kind T on `o` (an image effect, a collider, a light); false when
// there is none.
template <class T>
bool setEnabled(Object* o, bool on) {
    T* c = o ? o->get<T>() : nullptr;
    if (c) c->setEnabled(on);
    return c != nullptr;
}

}  // namespace devices
}  // namespace nr
