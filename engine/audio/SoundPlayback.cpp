/*
 * Keeps a play head for the current clip and a countdown for each one-shot, and mirrors both onto
 * device voices. The caller runs advance and then sync each frame: advance moves time and ends
 * what has run out, sync starts voices for what is new and updates the rest. The starting calls
 * only record state, so a sound reaches the device at the next sync. Time never depends on the
 * device, so a sound also ends on schedule when nothing is audible.
 */
#include "engine/audio/SoundPlayback.h"

#include <algorithm>
#include <cmath>

namespace nr {

SoundPlayback::~SoundPlayback() { stop(); }

void SoundPlayback::play(const AudioClipPtr& clip) {
    AudioOutput::get().stop(mainVoice_);
    mainVoice_ = 0;
    mainStarted_ = false;
    clip_ = clip;
    time_ = 0;
    playing_ = clip_ && clip_->length() > 0;
}

void SoundPlayback::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || clip->length() <= 0) return;
    // New one-shots are pushed at the back, so the front is the oldest. Its voice is stopped
    // before the erase because the entry holds its voice id.
    if (oneShots_.size() >= kMaxOneShots) {
        AudioOutput::get().stop(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    reserveOneShots();  // a source made without its room (it has it from its scene's opening or its wake)
    oneShots_.push_back({clip, clip->length(), volumeScale, 0, false});
}

void SoundPlayback::stop() {
    AudioOutput& out = AudioOutput::get();
    out.stop(mainVoice_);
    mainVoice_ = 0;
    mainStarted_ = false;
    playing_ = false;
    time_ = 0;
    for (OneShot& o : oneShots_) out.stop(o.voice);
    oneShots_.clear();
}

void SoundPlayback::stopCurrent() {
    AudioOutput::get().stop(mainVoice_);
    mainVoice_ = 0;
    mainStarted_ = false;
    playing_ = false;
    time_ = 0;
}

void SoundPlayback::setTime(float t) {
    if (!clip_) return;
    time_ = std::clamp(t, 0.0f, clip_->length());
    if (mainVoice_) {
        AudioOutput::get().stop(mainVoice_);
        mainVoice_ = 0;
        mainStarted_ = false;  // restarts at the new head on the next sync
    }
}

void SoundPlayback::advance(float dt, const SoundSettings& s) {
    const float step = dt * std::max(s.pitch, 0.0f);
    if (playing_) {
        time_ += step;
        const float len = clip_->length();
        if (time_ >= len) {
            if (s.loop) {
                // The overshoot is kept so loops stay in time: a 2 s clip at 1.9 s with a 0.3 s
                // step goes on at 0.2 s.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                time_ = 0;
                AudioOutput::get().stop(mainVoice_);
                mainVoice_ = 0;
                mainStarted_ = false;
            }
        }
    }
    // Remaining time is in clip seconds, scaled by pitch like the main head, so pitch 0 makes the
    // step zero and nothing runs out.
    for (OneShot& o : oneShots_) o.remaining -= step;
    auto gone = std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) {
        if (o.remaining > 0) return false;
        AudioOutput::get().stop(o.voice);
        return true;
    });
    oneShots_.erase(gone, oneShots_.end());
}

void SoundPlayback::sync(const SoundSettings& s, Vec3 position, Vec3 velocity) {
    AudioOutput& out = AudioOutput::get();
    // Returning here leaves the started flags false, so a sound begun while inaudible can still
    // start later, from wherever its time has got to.
    if (!out.audible()) return;
    VoiceParams p;
    p.position = position;
    p.velocity = velocity;
    p.pitch = s.pitch;
    p.spatial = s.spatial;
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    p.dopplerLevel = s.dopplerLevel;
    p.linearRolloff = s.linearRolloff;
    if (playing_) {
        p.gain = s.volume;
        p.loop = s.loop;
        // The flag decides, not the voice id, so the device is asked once per start whatever id it
        // returns.
        if (!mainStarted_) {
            mainStarted_ = true;
            mainVoice_ = out.play(clip_->deviceBuffer(), p, time_);
        } else {
            out.update(mainVoice_, p);
        }
    }
    p.loop = false;
    for (OneShot& o : oneShots_) {
        p.gain = s.volume * o.volumeScale;
        if (!o.started) {
            o.started = true;
            // Starts as far in as time has already run: a 3 s clip with 2.5 s remaining starts at
            // 0.5 s.
            o.voice = out.play(o.clip->deviceBuffer(), p, o.clip->length() - o.remaining);
        } else {
            out.update(o.voice, p);
        }
    }
}

}  // namespace nr
