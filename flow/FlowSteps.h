#pragma once
// Small steps the menu and level-flow behaviours share: showing and hiding referenced objects,
// switching cameras and their image effects, and a button's sound.
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Object.h"

namespace nr {

// Shows or hides the object when the reference is set; a missing one is left alone (the menus test
// what may be missing and then do nothing).
inline void showObject(const ObjectRef& r, bool on) {
    if (Object* o = r.get()) o->setActive(on);
}

// Enables or disables a camera; a missing one is left alone.
inline void switchCamera(const Ref<Camera>& cam, bool on) {
    if (Camera* c = cam.get()) c->setEnabled(on);
}

// Enables or disables the image effect of type E on the camera's object; false when it has none.
template <class E> bool switchEffect(const Ref<Camera>& cam, bool on) {
    Object* o = cam.gameObject();
    E* e = o ? o->get<E>() : nullptr;
    if (e) e->setEnabled(on);
    return e != nullptr;
}

// A button's sound: sets the clip of the audio source on `source` to `clip` and plays it once at
// volume 1. Quiet when either is unset.
void playButtonSound(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip);

}  // namespace nr
