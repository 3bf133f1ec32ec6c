#pragma once
// A sound asset: decoded samples, its length, and (once something plays it) a device buffer.
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Wav.h"

namespace nr {

class AudioClip {
public:
    AudioClip(std::string name, PcmData pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads a WAV file; on failure returns null and `error` names the file and the cause.
    static std::shared_ptr<AudioClip> load(const std::string& name, const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    const PcmData& pcm() const { return pcm_; }

    // The device's copy of the samples, uploaded on first use; 0 when nothing is heard.
    AudioOutput::BufferId deviceBuffer();

private:
    std::string name_;
    PcmData pcm_;
    float length_ = 0;
    AudioOutput::BufferId buffer_ = 0;
    bool uploadTried_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace nr
