/*
 * Holds a sound's samples in memory and copies them to the audio device only when a buffer is
 * first asked for, with uploadedTo_ tying that buffer to the device it was made on.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace nr {

AudioClip::AudioClip(std::string clipName, PcmData pcm) : pcm_(std::move(pcm)) {
    name = std::move(clipName);
    length_ = pcm_.lengthSeconds();
}

// An earlier device's buffers are gone and their ids may have been given out again, so the buffer
// is released only while the generations match.
AudioClip::~AudioClip() {
    AudioOutput& out = AudioOutput::get();
    if (buffer_ && out.audible() && uploadedTo_ == out.deviceGeneration()) out.release(buffer_);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name, const std::string& path, std::string& error) {
    PcmData pcm;
    if (!loadWavFile(path, pcm, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>(name, std::move(pcm));
    clip->path = path;
    if (clip->pcm().truncated) log().warn("{}: the sound's data ends early; it plays the {} s that are there", path, clip->length());
    return clip;
}

AudioOutput::BufferId AudioClip::deviceBuffer() const {
    AudioOutput& out = AudioOutput::get();
    if (!out.audible()) return 0;
    // Opening the first device makes the generation 1, so the initial 0 differs and the first call
    // uploads.
    if (uploadedTo_ != out.deviceGeneration()) {
        uploadedTo_ = out.deviceGeneration();
        buffer_ = out.upload(pcm_);
    }
    return buffer_;
}

namespace {
struct SoundKindRegistration {
    SoundKindRegistration() {
        Assets::get().registerKind({AudioClip::kKind, "sounds", {".wav"},
            [](const std::string& path, const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
                return AudioClip::load(name, path, err);
            }});
    }
} gSoundKind;
}  // namespace

}  // namespace nr
