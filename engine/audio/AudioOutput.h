#pragma once
// The speakers. Everything the game hears goes through here to OpenAL Soft; when no device opens
// (a server, a CI box, a phone with audio taken) every call still succeeds and nothing is heard.
// The truth about what plays and for how long lives in the audio sources, never in the device, so a
// silent run and a loud run make the same decisions.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace nr {

struct PcmData;

struct VoiceParams {
    Vec3 position;
    Vec3 velocity;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = true;       // false: heard at the listener, no distance or Doppler (menus)
    float minDistance = 1;     // full volume inside this distance
    float maxDistance = 500;   // linear: silent from here on; inverse: stops fading here
    bool linearRolloff = false;
    float dopplerLevel = 1;    // 0 turns the pitch shift off
};

class AudioOutput {
public:
    using BufferId = uint32_t;  // 0 = none
    using VoiceId = uint32_t;   // 0 = none (silent, or every voice busy)

    static AudioOutput& get();

    // Opens the default device unless `wantDevice` is false. Returns whether sound is heard.
    bool open(bool wantDevice = true);
    // Opens a device that mixes only when asked (renderLoopback): the same OpenAL mixing, into
    // memory instead of speakers, for tests and offline capture. False when unsupported.
    bool openLoopback(int sampleRate);
    // Mixes the next `frames` stereo frames (interleaved 16-bit) of a loopback device.
    bool renderLoopback(int16_t* out, int frames);
    void close();
    bool audible() const { return device_ != nullptr; }
    const std::string& deviceName() const { return deviceName_; }

    BufferId upload(const PcmData& pcm);
    void release(BufferId buffer);

    VoiceId play(BufferId buffer, const VoiceParams& p, float offsetSeconds = 0);
    void update(VoiceId voice, const VoiceParams& p);
    void stop(VoiceId voice);
    bool voiceActive(VoiceId voice) const;

    // Forward and up are the listener's axes in the game's (left-handed) world.
    void setListener(Vec3 position, Vec3 velocity, Vec3 forward, Vec3 up, float gain = 1);

    int voicesInUse() const;
    // Changes with every device opened: buffers uploaded to an earlier device are gone.
    uint32_t deviceGeneration() const { return deviceGeneration_; }
    static constexpr int kMaxVoices = 48;

private:
    struct Voice {
        uint32_t source = 0;
        uint32_t generation = 0;
        bool busy = false;
    };
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string deviceName_;
    Voice voices_[kMaxVoices];
    int voiceCount_ = 0;
    bool perSourceModel_ = false;
    uint32_t deviceGeneration_ = 0;

    bool setUp(void* device, const int* attributes);
    void* render_ = nullptr;  // the loopback render entry point when a loopback device is open
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
};

// Gain of a linear roll-off between min and max distance, as the device applies it.
float linearRolloffGain(float distance, float minDistance, float maxDistance);
// Gain of the inverse-distance roll-off (min / distance), held constant beyond max distance.
float inverseRolloffGain(float distance, float minDistance, float maxDistance);

}  // namespace nr
