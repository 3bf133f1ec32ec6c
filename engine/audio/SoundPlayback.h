#pragma once
// What one audio source is playing: its current clip with a play head, and the one-shots laid over
// it. Time advances here, frame by frame, whether or not a device listens; the device only follows.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace nr {

struct SoundSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = true;
    float minDistance = 1;
    float maxDistance = 500;
    bool linearRolloff = false;  // else inverse distance, as most engines default to
    float dopplerLevel = 1;
};

class SoundPlayback {
public:
    SoundPlayback() = default;
    ~SoundPlayback();
    SoundPlayback(const SoundPlayback&) = delete;
    SoundPlayback& operator=(const SoundPlayback&) = delete;

    // Starts `clip` from its beginning as the current sound, replacing what the current sound was;
    // one-shots go on.
    void play(const AudioClipPtr& clip);
    // Lays `clip` over whatever plays, at volume x volumeScale; it stops nothing.
    void playOneShot(const AudioClipPtr& clip, float volumeScale);
    // Silences the current sound and every one-shot.
    void stop();
    // Silences the current sound only.
    void stopCurrent();

    void advance(float dt, const SoundSettings& s);
    // Pushes the state to the device: starts voices that should sound, moves and re-gains the rest.
    void sync(const SoundSettings& s, Vec3 position, Vec3 velocity);

    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    bool currentPlaying() const { return playing_; }
    float time() const { return time_; }
    void setTime(float t);
    const AudioClipPtr& current() const { return clip_; }
    int oneShotCount() const { return int(oneShots_.size()); }
    // The volume scale of the newest one-shot still sounding (0 when none).
    float newestOneShotScale() const { return oneShots_.empty() ? 0.0f : oneShots_.back().volumeScale; }

    static constexpr int kMaxOneShots = 16;  // more overlapping copies drop the oldest
    // Room for every one-shot that can overlap, so that laying one over in play never allocates.
    void reserveOneShots() { oneShots_.reserve(kMaxOneShots); }

private:
    struct OneShot {
        AudioClipPtr clip;
        float remaining = 0;
        float volumeScale = 1;
        AudioOutput::VoiceId voice = 0;
        bool started = false;
    };
    AudioClipPtr clip_;
    float time_ = 0;
    bool playing_ = false;
    bool mainStarted_ = false;
    AudioOutput::VoiceId mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace nr
