#pragma once
// Audio components. An AudioSource plays a current clip (from its start, optionally looping) and
// any number of one-shots laid over it; it is "playing" while either has time left. An
// AudioListener (usually on the player's camera) is where the world is heard from. The audio
// system advances every source in frame step 7 by the frame's unscaled time (a zero time scale alone
// does not stop sound) and feeds OpenAL. Only a pause of the game holds it (holdGameSounds).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundPlayback.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Object.h"

namespace nr {

class AudioSource : public Component {
    NR_TYPE(AudioSource)
public:
    // Inspector fields (defaults are the members' initial values).
    AssetRef<AudioClip> clip;
    float volume = 1;             // 0..1
    float pitch = 1;              // playback rate; 0 holds the sound still
    bool loop = false;
    bool playOnAwake = true;      // plays `clip` whenever the source becomes enabled
    bool mute = false;
    bool spatial = true;          // false: heard at the listener at full volume (menus)
    float minDistance = 1;        // full volume within this distance
    float maxDistance = 500;      // beyond it the sound is no longer heard (linear) or no longer fades
    std::string rolloff = "logarithmic";  // "linear" or "logarithmic"
    float dopplerLevel = 1;
    // Which of the player's volume settings the source follows: "effects", "ambience", or
    // "auto": a looping source heard everywhere alike (a background) is ambience, the rest effects.
    std::string mix = "auto";

    // Starts `clip` from its beginning, replacing what the source's current sound was.
    void play();
    // Lays `c` over whatever the source plays, at volume x volumeScale; stops nothing.
    void playOneShot(const AssetRef<AudioClip>& c, float volumeScale = 1);
    // The game's usual button and event sound: makes `c` the source's clip, then plays it once
    // over what plays, at volume x volumeScale.
    void setClipAndPlayOnce(const AssetRef<AudioClip>& c, float volumeScale = 1) {
        setClip(c);
        playOneShot(c, volumeScale);
    }
    // Silences the current sound and every one-shot.
    void stop();
    // True while the source's own clip or any one-shot has time left. Giving the source another
    // clip stops its own sound (one-shots go on), so "play it unless the source is playing" then
    // starts the new clip.
    bool isPlaying() const { return ownPlaying() || playback_.oneShotCount() > 0; }
    float time() const { return ownPlaying() ? playback_.time() : 0.0f; }
    void setClip(const AssetRef<AudioClip>& c);
    void setLinearRolloff() { rolloff = "linear"; }
    bool linearRolloff() const { return rolloff == "linear"; }

    bool isAmbience() const;
    // The source's volume with the player's volume settings applied (before distance).
    float mixedVolume() const { return settings().volume; }
    // Volume as heard at `listener` (distance roll-off and mute applied), what the device is given.
    float audibleVolume(Vec3 listener) const;
    int oneShotCount() const { return playback_.oneShotCount(); }
    // What the newest one-shot still sounding plays at: the source's volume times the one-shot's
    // scale, before the player's settings and distance (0 when none sounds).
    float oneShotVolume() const { return playback_.oneShotCount() ? volume * playback_.newestOneShotScale() : 0.0f; }

    // Engine side.
    void advanceAudio(float dt);
    SoundSettings settings() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

protected:
    void attachToEngine() override;
    void detachFromEngine() override;

private:
    bool ownPlaying() const { return playback_.currentPlaying() && playback_.current() == clip.shared(); }
    SoundPlayback playback_;
    Vec3 lastPosition_;
    bool havePosition_ = false;
    uint32_t listSlot_ = ~0u;
    friend class AudioSystem;
};

class AudioListener : public Component {
    NR_TYPE(AudioListener)
public:
    float volume = 1;  // master volume of everything heard

protected:
    void attachToEngine() override;
    void detachFromEngine() override;
};

// A sound at a point that belongs to no object: it plays to its end even if whatever caused it
// is destroyed, and stops when the scene closes. Heard with the default 3D settings.
void playClipAtPoint(const AssetRef<AudioClip>& clip, Vec3 position, float volume = 1);
// While the game is paused (the pause menu; the app in the background, which opens it) every sound
// holds where it is and goes on from there when the game resumes. A new scene starts unheld.
void holdGameSounds(bool hold);
bool gameSoundsHeld();
// How many such sounds are still playing (tests and the inspector).
int freeSoundCount();

}  // namespace nr
