#include "engine/audio/AudioClip.h"

namespace nr {

AudioClip::AudioClip(std::string name, PcmData pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {
    length_ = pcm_.lengthSeconds();
}

AudioClip::~AudioClip() {
    if (buffer_) AudioOutput::get().release(buffer_);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name, const std::string& path, std::string& error) {
    PcmData pcm;
    if (!loadWavFile(path, pcm, error)) return nullptr;
    return std::make_shared<AudioClip>(name, std::move(pcm));
}

AudioOutput::BufferId AudioClip::deviceBuffer() {
    AudioOutput& out = AudioOutput::get();
    if (!out.audible()) return 0;
    if (!buffer_ && !uploadTried_) {
        uploadTried_ = true;
        buffer_ = out.upload(pcm_);
    }
    return buffer_;
}

}  // namespace nr
