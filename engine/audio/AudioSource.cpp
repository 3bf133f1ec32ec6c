#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioMix.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(AudioSource, "Component",
    NR_FIELD(clip), NR_FIELD(volume), NR_FIELD(pitch), NR_FIELD(loop), NR_FIELD(playOnAwake), NR_FIELD(mute),
    NR_FIELD(spatial), NR_FIELD(minDistance), NR_FIELD(maxDistance), NR_FIELD(rolloff), NR_FIELD(dopplerLevel),
    NR_FIELD(mix),
    NR_PROP("isPlaying", isPlaying), NR_PROP("time", time), NR_PROP("mixedVolume", mixedVolume),
    NR_PROP("oneShots", oneShotCount), NR_PROP("oneShotVolume", oneShotVolume),
    // Named apart from other components' play/stop (animation, navigation agents), because a
    // message by name reaches every component of the object.
    NR_OP_AS(play, "playSound"), NR_OP_AS(stop, "stopSound"))

NR_REGISTER(AudioListener, "Component", NR_FIELD(volume))

// [SECTION] the system ------------------------------------------------------------------------------

class AudioSystem : public System {
public:
    const char* name() const override { return "audio"; }
    int order() const override { return 20; }  // after animation, so sounds follow moved objects

    AudioSystem() { AudioOutput::get().open(!Engine::current().config().headless); }
    ~AudioSystem() override {
        free_.clear();
        spare_.clear();
        // The device stays open for the next Engine; the sources are all gone by now.
    }

    void attach(AudioSource* s) {
        s->listSlot_ = uint32_t(sources_.size());
        sources_.push_back(s);
    }
    void detach(AudioSource* s) {
        if (s->listSlot_ < sources_.size() && sources_[s->listSlot_] == s) {
            sources_[s->listSlot_] = nullptr;
            holes_ = true;
        }
        s->listSlot_ = ~0u;
    }

    // Sounds at a point (a blow, a shot's impact) come and go all through play: a finished one is
    // kept for the next, so only a new peak of them at once makes one.
    void playAtPoint(const AudioClipPtr& clip, Vec3 at, float volume) {
        if (!clip || clip->length() <= 0) return;
        if (free_.size() >= kMaxFree) {  // the oldest gives way
            retire(std::move(free_.front()));
            free_.erase(free_.begin());
        }
        std::unique_ptr<FreeSound> f;
        if (!spare_.empty()) {
            f = std::move(spare_.back());
            spare_.pop_back();
        } else {
            f = std::make_unique<FreeSound>();
        }
        f->position = at;
        f->settings.volume = volume;
        f->playback.play(clip);
        free_.push_back(std::move(f));
    }
    int freeCount() const { return int(free_.size()); }

    void sceneClosing(Scene&) override {
        free_.clear();
        held_ = false;
    }
    bool held_ = false;  // the game is paused: every sound holds (pitch 0 holds a voice where it is)
    // Every source of the scene, hidden ones too, has its room for overlapping one-shots and its
    // place in the list now, not the first time it is shown or lays a sound over another.
    void sceneOpened(Scene& scene) override {
        audioMix().load(Engine::current().prefs());
        size_t count = 0;
        scene.forEachObject([&](Object& o) {
            o.forEach<AudioSource>([&](AudioSource& s) {
                s.playback_.reserveOneShots();
                ++count;
            });
        });
        sources_.reserve(count + 64);  // and those made later
        free_.reserve(kMaxFree);
        spare_.reserve(kMaxFree);
        while (free_.size() + spare_.size() < kReadyFree) spare_.push_back(std::make_unique<FreeSound>());
    }

    void advance(float) override {
        const float dt = Engine::current().time().unscaledDeltaTime;
        updateListener(dt);
        // Sources attached while this runs wait for the next frame; detached ones leave holes.
        const size_t n = sources_.size();
        for (size_t i = 0; i < n; ++i)
            if (AudioSource* s = sources_[i]) s->advanceAudio(dt);
        for (auto& f : free_) {
            SoundSettings s = f->settings;
            if (held_) s.pitch = 0;
            s.volume *= audioMix().gain(AudioMix::Group::Effects);
            f->playback.advance(dt, s);
            f->playback.sync(s, f->position, {});
        }
        size_t kept = 0;
        for (size_t i = 0; i < free_.size(); ++i) {
            if (!free_[i]->playback.isPlaying()) retire(std::move(free_[i]));
            else if (kept != i) free_[kept++] = std::move(free_[i]);
            else ++kept;
        }
        free_.resize(kept);
        if (holes_) {
            std::erase(sources_, nullptr);
            for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->listSlot_ = uint32_t(i);
            holes_ = false;
        }
    }

    Vec3 listenerPosition() const { return listenerPos_; }

private:
    struct FreeSound {
        SoundPlayback playback;
        SoundSettings settings;
        Vec3 position;
    };
    static constexpr size_t kMaxFree = 64;
    static constexpr size_t kReadyFree = 16;  // made as a scene opens: a busy fight's blows at once
    void retire(std::unique_ptr<FreeSound> f) {
        f->playback.stop();
        f->settings = {};
        spare_.push_back(std::move(f));
    }

    void updateListener(float dt) {
        // The listener heard from is the earliest enabled one still live.
        AudioListener* found = nullptr;
        for (const Handle& h : listeners_)
            if (auto* l = static_cast<AudioListener*>(HandleTable::lookup(h)); l && l->isActiveAndEnabled()) {
                found = l;
                break;
            }
        Vec3 pos = found ? found->object().position() : Vec3{};
        Vec3 vel = dt > 0 && hadListener_ ? (pos - listenerPos_) / dt : Vec3{};
        hadListener_ = found != nullptr;
        listenerPos_ = pos;
        Quat rot = found ? found->object().rotation() : Quat::identity();
        AudioOutput::get().setListener(pos, vel, rot * Vec3::forward(), rot * Vec3::up(), found ? found->volume : 1.0f);
    }

public:
    void attachListener(AudioListener* l) { listeners_.push_back(l->handle()); }
    void detachListener(AudioListener* l) { std::erase(listeners_, l->handle()); }

private:
    std::vector<AudioSource*> sources_;
    bool holes_ = false;
    std::vector<std::unique_ptr<FreeSound>> free_, spare_;  // playing, and kept for the next
    std::vector<Handle> listeners_;
    bool hadListener_ = false;
    Vec3 listenerPos_;
};

NR_SYSTEM(AudioSystem)

namespace {
AudioSystem* audioSystem() { return Engine::exists() ? Engine::current().system<AudioSystem>() : nullptr; }
}  // namespace

void playClipAtPoint(const AssetRef<AudioClip>& clip, Vec3 position, float volume) {
    if (AudioSystem* s = audioSystem()) s->playAtPoint(clip.shared(), position, volume);
}

void holdGameSounds(bool hold) {
    if (AudioSystem* s = audioSystem()) s->held_ = hold;
}

bool gameSoundsHeld() {
    AudioSystem* s = audioSystem();
    return s && s->held_;
}

int freeSoundCount() {
    AudioSystem* s = audioSystem();
    return s ? s->freeCount() : 0;
}

// [SECTION] AudioSource -----------------------------------------------------------------------------

void AudioSource::play() { playback_.play(clip.shared()); }

void AudioSource::playOneShot(const AssetRef<AudioClip>& c, float volumeScale) {
    playback_.playOneShot(c.shared(), volumeScale);
}

void AudioSource::stop() { playback_.stop(); }

void AudioSource::setClip(const AssetRef<AudioClip>& c) {
    clip = c;
    if (playback_.currentPlaying() && playback_.current() != clip.shared()) playback_.stopCurrent();
}

SoundSettings AudioSource::settings() const {
    SoundSettings s;
    s.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    s.volume *= audioMix().gain(isAmbience() ? AudioMix::Group::Ambience : AudioMix::Group::Effects);
    s.pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
    s.loop = loop;
    s.spatial = spatial;
    s.minDistance = std::max(minDistance, 0.0f);
    s.maxDistance = std::max(maxDistance, s.minDistance);
    s.linearRolloff = linearRolloff();
    s.dopplerLevel = std::max(dopplerLevel, 0.0f);
    return s;
}

bool AudioSource::isAmbience() const {
    if (mix == "ambience") return true;
    if (mix == "effects") return false;
    return loop && !spatial;
}

float AudioSource::audibleVolume(Vec3 listener) const {
    SoundSettings s = settings();
    if (!spatial) return s.volume;
    const float d = distance(object().position(), listener);
    return s.volume * (s.linearRolloff ? linearRolloffGain(d, s.minDistance, s.maxDistance)
                                       : inverseRolloffGain(d, s.minDistance, s.maxDistance));
}

void AudioSource::advanceAudio(float dt) {
    SoundSettings s = settings();
    if (gameSoundsHeld()) s.pitch = 0;
    const Vec3 pos = object().position();
    const Vec3 vel = havePosition_ && dt > 0 ? (pos - lastPosition_) / dt : Vec3{};
    lastPosition_ = pos;
    havePosition_ = true;
    // The clip field was changed directly (scene data, the inspector): the old sound ends.
    if (playback_.currentPlaying() && playback_.current() != clip.shared()) playback_.stopCurrent();
    playback_.advance(dt, s);
    playback_.sync(s, pos, vel);
}

void AudioSource::awake() {
    playback_.reserveOneShots();  // made after its scene opened
    if (rolloff != "linear" && rolloff != "logarithmic")
        log().error("{}: AudioSource.rolloff \"{}\" is neither \"linear\" nor \"logarithmic\"; it rolls off logarithmically",
                    object().path(), rolloff);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { playback_.stop(); }

void AudioListener::attachToEngine() {
    if (AudioSystem* s = audioSystem()) s->attachListener(this);
}

void AudioListener::detachFromEngine() {
    if (AudioSystem* s = audioSystem()) s->detachListener(this);
}

void AudioSource::attachToEngine() {
    havePosition_ = false;
    if (AudioSystem* s = audioSystem()) s->attach(this);
}

void AudioSource::detachFromEngine() {
    if (AudioSystem* s = audioSystem()) s->detach(this);
}

}  // namespace nr
