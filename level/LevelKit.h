#pragma once
// The common words of the level scripts: show and hide an object, switch its collider or camera,
// play a sound on its audio source, play a motion clip on its clip player, read a clip's length.
//
// The level scripts trust their inspector fields; a designer may still leave one empty. Every
// helper here checks the reference it is handed and, when it is missing, writes the engine's
// one-line report (scene, object, behaviour, field) and skips that step; nothing crashes.
// Pass the field together with its name: show(LV(Dialog1START)).
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace nr {

class AudioSource;
class Camera;

// A sound asset ("door_creak" is sounds/door_creak.wav) and an animation clip ("door_open" is
// clips/door_open.json), as scene data names them.
using SoundRef = AssetRef<AudioClip>;
using ClipRef = AssetRef<AnimClip>;

#define LV(field) field, #field

class LevelBehaviour : public Behaviour {
    NR_TYPE(LevelBehaviour)
protected:
    void show(const ObjectRef& o, const char* field) { setShown(o, field, true); }
    void hide(const ObjectRef& o, const char* field) { setShown(o, field, false); }
    void setShown(const ObjectRef& o, const char* field, bool on);
    void destroyObject(const ObjectRef& o, const char* field);
    void destroySelf() { destroy(&object()); }

    // Every collider on the object: off, it takes no taps and no trigger contacts.
    void colliderOn(const ObjectRef& o, const char* field, bool on);
    // The camera alone (its object stays active).
    void cameraOn(const Ref<Camera>& cam, const char* field, bool on);
    // Any component of the named engine type on the object (image effects, the animator).
    void componentOn(const ObjectRef& o, const char* field, std::string_view type, bool on);

    // Makes the sound the current clip of the object's audio source and lays it over what plays.
    void playSound(const ObjectRef& carrier, const char* carrierField, const SoundRef& s, const char* soundField,
                   float volume);
    void playSound(const Ref<AudioSource>& source, const char* sourceField, const SoundRef& s, const char* soundField,
                   float volume);
    // Makes the clip the default of the object's clip player and plays it from the start.
    void playClip(const ObjectRef& carrier, const char* carrierField, const ClipRef& c, const char* clipField);
    // Seconds; 0 when the clip is not set.
    float clipLength(const ClipRef& c, const char* clipField) const;

    // The object a field names lacks the component a step needs: one line, the first time for
    // that field (steps that run every frame would otherwise repeat it sixty times a second).
    void missingComponent(const Object& carrier, const char* field, std::string_view what, std::string_view skipped);

private:
    struct Reported { const char* field; std::string what; };
    std::vector<Reported> reportedMissing_;  // field (by its literal's address) and what it lacked
};

}  // namespace nr
