#pragma once
// The dissolve family: objects that burn away with a glowing edge. All eight share one class and
// one frame step; they differ in what starts the dissolve, what they switch, and whether they end
// (the table of rows in Dissolve.cpp).
//
//   DS, DS1        started by the scene's `SS` (and cancelled by `SSS` before the next frame)
//   DSAvto, DSAvto1 start by themselves; DSAvto1 is never removed
//   DSTrigger      the player's first entry into its volume (a jingle plays until then)
//   DVTest         every release of the pointer over it restarts the look of the dissolve
//   DVTriggerNOT   the player's first entry; it has no lifetime and stays at its last power
//   DVTriggerProsto the player's first entry
//
// "_DissolvePower" starts at 0.65 and falls by 0.7833269 x dissolveSpeed a second; the dissolve
// stops below 0.2. With the default lifetime of 5.1 s the object goes first, at about 0.25.
#include <string>

#include "engine/audio/AudioSource.h"
#include "level/LevelBehaviour.h"

namespace nr {

struct DissolveRules {
    enum class Trigger { Operation, Automatic, PlayerEntry, PointerRelease } trigger;
    bool lifetime;         // counts RespawnTime against LifeTime
    bool destroyAtEnd;     // removes its object when the lifetime is over
    bool hideZvukAtEnd;
    bool showZvukAtStart;
    bool jingleUntilEntry; // sourcee plays flashLightClipp from the start of the scene
    bool askOffZvuk1;      // asking for the dissolve (SS) also switches off zvuk1's collider
};

class Dissolve : public LevelBehaviour {
    NR_TYPE(Dissolve)
public:
    // Every member's fields; each registers only those it has.
    SoundRef flashLightClip;
    SoundRef flashLightClipp;
    Ref<AudioSource> source;
    Ref<AudioSource> sourcee;
    std::string dissolveShader = "Dissolve";
    AssetRef<Texture> dissolvePattern;
    Color dissolveEmissionColor = Color::white();
    float dissolveSpeed = 0.1f;
    float LifeTime = 5.1f;
    ObjectRef zvuk;
    ObjectRef zvuk1;

    void onStart() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onPointerEnter() override;
    void onPointerExit() override;

    // Run-time state for scripts and the inspector.
    float power() const { return power_; }
    float respawnTime() const { return RespawnTime; }
    float slice() const { return sliceAmount; }
    bool dissolving() const { return dissolve; }
    bool startPending() const { return starts; }
    bool entered() const { return triggerEnter; }
    bool pointerOver() const { return mouseOver; }

    // Started by the scene (DS, DS1): SS asks for the dissolve in the next frame, SSS takes that back.
    void SS();
    void SSS();

protected:
    const DissolveRules& rules() const { return familyRow<DissolveRules>(); }
    void beginDissolve();

    float RespawnTime = 0;
    float sliceAmount = 0;
    bool dissolve = false;
    bool starts = false;
    bool triggerEnter = false;
    bool mouseOver = false;
    float power_ = 0.65f;
    bool reportedRenderer_ = false;
};

}  // namespace nr
