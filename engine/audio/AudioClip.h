#pragma once
// A sound asset: decoded samples, its length, and (once something plays it) a device buffer.
// Scene data names sounds like other assets: "door_creak" is sounds/door_creak.wav of a data root.
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Wav.h"
#include "engine/core/Assets.h"

namespace nr {

class AudioClip : public Asset {
public:
    static constexpr const char* kKind = "sound";

    AudioClip(std::string clipName, PcmData pcm);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads a WAV file; on failure returns null and `error` names the file and the cause.
    static std::shared_ptr<AudioClip> load(const std::string& name, const std::string& path, std::string& error);

    float length() const { return length_; }
    const PcmData& pcm() const { return pcm_; }

    // The device's copy of the samples, uploaded on first use; 0 when nothing is heard.
    AudioOutput::BufferId deviceBuffer() const;

private:
    PcmData pcm_;
    float length_ = 0;
    mutable AudioOutput::BufferId buffer_ = 0;
    mutable uint32_t uploadedTo_ = 0;  // the device generation the buffer belongs to
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace nr
