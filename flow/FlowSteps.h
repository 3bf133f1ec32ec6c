#pragma once
// Small steps the menu and level-flow behaviours share: showing and hiding referenced objects,
// switching an engine component on an object by its registered type name, and a button's sound.
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"

namespace nr {

// Shows or hides the object when the reference is set; a missing one is left alone (the menus test
// what may be missing and then do nothing).
inline void showObject(const ObjectRef& r, bool on) {
    if (Object* o = r.get()) o->setActive(on);
}

// Enables or disables the first component of the named type on the object (a camera, an image
// effect). Looked up through the registry so that the flow code needs no render header; false when
// the object or the component is not there.
bool switchComponent(const ObjectRef& r, std::string_view type, bool on);

// The first component of the named type on the object (or below it); null when there is none.
Component* componentOf(Object* o, std::string_view type, bool inChildren);

// Sets a number field of a component by its registered name; false when it has no such field.
bool setFloatField(Component* c, std::string_view field, float v);

// A button's sound: sets the clip of the audio source on `source` to `clip` and plays it once at
// volume 1. Quiet when either is unset.
void playButtonSound(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip);

}  // namespace nr
