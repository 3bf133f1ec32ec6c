#include "engine/audio/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <cstdlib>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace nr {

namespace {
// OpenAL is right-handed with -Z forward; the game is left-handed with +Z forward. Mirroring Z maps
// one onto the other and keeps +X on the listener's right.
void alVec(ALuint src, ALenum what, Vec3 v) { alSource3f(src, what, v.x, v.y, -v.z); }
}  // namespace

float linearRolloffGain(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

float inverseRolloffGain(float distance, float minDistance, float maxDistance) {
    if (minDistance <= 0) return 0.0f;
    const float d = distance < maxDistance ? distance : maxDistance;
    return d <= minDistance ? 1.0f : minDistance / d;
}

AudioOutput& AudioOutput::get() {
    static AudioOutput out;
    return out;
}

namespace {
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound card is an ordinary place to run the game (a server, a test farm, a
// phone's emulator); the libraries' own complaints about it read like a failure. OpenAL Soft
// keeps quiet unless the player asked for its log; ALSA, which OpenAL loads, gets a handler that
// drops its messages. The game says it once, in its own log.
void quietSoundLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Kept loaded, so the handler is still in place when OpenAL opens the same library.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL))
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&ignoreAlsaError);
}
}  // namespace

bool AudioOutput::open(bool wantDevice) {
    if (device_ || !wantDevice) return audible();
    quietSoundLibraries();
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (dev && setUp(dev, nullptr)) {
        log().info("audio: playing on \"{}\"", deviceName_);
        return true;
    }
    static bool told = false;
    if (!told) log().info("audio: no sound device; the game plays silent");
    told = true;
    return false;
}

bool AudioOutput::openLoopback(int sampleRate) {
    if (device_) close();
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !render) return false;
    ALCdevice* dev = openLoop(nullptr);
    if (!dev) return false;
    const int attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                         ALC_FREQUENCY, sampleRate, 0};
    if (!setUp(dev, attrs)) return false;
    render_ = reinterpret_cast<void*>(render);
    return true;
}

bool AudioOutput::renderLoopback(int16_t* out, int frames) {
    if (!device_ || !render_ || frames <= 0) return false;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(static_cast<ALCdevice*>(device_), out, frames);
    return true;
}

bool AudioOutput::setUp(void* device, const int* attributes) {
    ALCdevice* dev = static_cast<ALCdevice*>(device);
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context_ = ctx;
    ++deviceGeneration_;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Each source picks linear or inverse roll-off for itself where the device allows it.
    perSourceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
    if (perSourceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
    alSpeedOfSound(343.3f);
    alDopplerFactor(1.0f);
    voiceCount_ = 0;
    for (Voice& v : voices_) {
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        v.source = s;
        v.busy = false;
        ++voiceCount_;
    }
    return true;
}

void AudioOutput::close() {
    if (!device_) return;
    for (int i = 0; i < voiceCount_; ++i) {
        alSourceStop(voices_[i].source);
        alDeleteSources(1, &voices_[i].source);
        // Generations carry on, so that a voice id from before cannot name a voice of the next device.
        voices_[i].source = 0;
        voices_[i].busy = false;
    }
    voiceCount_ = 0;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = context_ = nullptr;
    render_ = nullptr;
    deviceName_.clear();
}

AudioOutput::BufferId AudioOutput::upload(const PcmData& pcm) {
    if (!device_ || pcm.samples.empty()) return 0;
    ALuint buf = 0;
    alGetError();
    alGenBuffers(1, &buf);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buf, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buf);
        return 0;
    }
    return buf;
}

void AudioOutput::release(BufferId buffer) {
    if (!device_ || !buffer) return;
    // A buffer still queued on a source cannot be deleted; stop those sources first.
    for (int i = 0; i < voiceCount_; ++i) {
        ALint b = 0;
        alGetSourcei(voices_[i].source, AL_BUFFER, &b);
        if (ALuint(b) == buffer) {
            alSourceStop(voices_[i].source);
            alSourcei(voices_[i].source, AL_BUFFER, 0);
            voices_[i].busy = false;
        }
    }
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
}

AudioOutput::Voice* AudioOutput::find(VoiceId id) {
    if (!device_ || id == 0) return nullptr;
    int index = int(id & 0xFF) - 1;
    if (index < 0 || index >= voiceCount_) return nullptr;
    Voice& v = voices_[index];
    return v.busy && v.generation == (id >> 8) ? &v : nullptr;
}

const AudioOutput::Voice* AudioOutput::find(VoiceId id) const { return const_cast<AudioOutput*>(this)->find(id); }

AudioOutput::VoiceId AudioOutput::play(BufferId buffer, const VoiceParams& p, float offsetSeconds) {
    if (!device_ || !buffer) return 0;
    int pick = -1;
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[i];
        if (v.busy) {
            // Voices whose sound ran out are free again even if nobody stopped them.
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) v.busy = false;
        }
        if (!v.busy) { pick = i; break; }
    }
    if (pick < 0) return 0;
    Voice& v = voices_[pick];
    v.busy = true;
    v.generation = (v.generation + 1) & 0xFFFFFF;
    if (v.generation == 0) v.generation = 1;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    VoiceId id = (v.generation << 8) | uint32_t(pick + 1);
    update(id, p);
    if (offsetSeconds > 0) alSourcef(v.source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(v.source);
    if (p.pitch <= 0.001f) alSourcePause(v.source);
    return id;
}

void AudioOutput::update(VoiceId id, const VoiceParams& p) {
    Voice* v = find(id);
    if (!v) return;
    const ALuint s = v->source;
    alSourcef(s, AL_GAIN, p.gain < 0 ? 0 : p.gain);
    // A pitch of 0 holds the sound where it is, as the playback model does.
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (p.pitch <= 0.001f) {
        if (state == AL_PLAYING) alSourcePause(s);
    } else {
        alSourcef(s, AL_PITCH, p.pitch);
        if (state == AL_PAUSED) alSourcePlay(s);
    }
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alVec(s, AL_POSITION, p.position);
        // OpenAL has one Doppler factor for the world; scaling the source's velocity gives each
        // source its own level.
        alVec(s, AL_VELOCITY, p.velocity * (p.dopplerLevel < 0 ? 0 : p.dopplerLevel));
        alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance > 0 ? p.minDistance : 0.01f);
        alSourcef(s, AL_MAX_DISTANCE, p.maxDistance > p.minDistance ? p.maxDistance : p.minDistance + 0.01f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
        if (perSourceModel_)
            alSourcei(s, AL_DISTANCE_MODEL, p.linearRolloff ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    } else {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSource3f(s, AL_VELOCITY, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void AudioOutput::stop(VoiceId id) {
    Voice* v = find(id);
    if (!v) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->busy = false;
}

bool AudioOutput::voiceActive(VoiceId id) const { return find(id) != nullptr; }

void AudioOutput::setListener(Vec3 position, Vec3 velocity, Vec3 forward, Vec3 up, float gain) {
    if (!device_) return;
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, -velocity.z);
    ALfloat ori[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, ori);
    alListenerf(AL_GAIN, gain < 0 ? 0 : gain);
}

int AudioOutput::voicesInUse() const {
    int n = 0;
    for (int i = 0; i < voiceCount_; ++i) n += voices_[i].busy ? 1 : 0;
    return n;
}

}  // namespace nr
