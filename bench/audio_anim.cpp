// Per-frame costs of the animation and audio services: clip players with cross-fades and several
// tracks, state machines, sound sources (silent device: the model the game pays for on every
// platform), and the loaders that run at scene load.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/SoundPlayback.h"
#include "engine/audio/Wav.h"

using namespace nr;

namespace {

// Builds a clip in memory, so no asset file is needed. Even tracks move and odd tracks rotate, so
// both kinds of key are sampled. Each track has eleven evenly spaced keys with the last exactly at
// the clip's end: a length of 2 puts them at 0, 0.2, up to 2.
AnimationClipPtr makeClip(const char* name, float length, WrapMode wrap, int tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    for (int t = 0; t < tracks; ++t) {
        TransformTrack tr;
        tr.path = "Bone" + std::to_string(t);
        tr.property = t % 2 ? TrackProperty::Rotation : TrackProperty::Position;
        for (int k = 0; k <= 10; ++k) {
            float time = length * k / 10;
            if (tr.property == TrackProperty::Rotation) tr.rotKeys.push_back({time, Quat::euler({0, 9.0f * k, 0})});
            else tr.vecKeys.push_back({time, {0, 0.1f * k, 0}});
        }
        c->tracks.push_back(std::move(tr));
    }
    // One event halfway through, at 0.4 s in the 0.8 s attack, so playback passes an event as well
    // as keys.
    ClipEvent e;
    e.time = length / 2;
    e.function = "Footstep";
    c->events.push_back(e);
    return c;
}

// One iteration is one 60 Hz frame for all n players, so divide the time by n for the cost of one.
// The three clips are built once and shared; only the playing state is per player.
void BM_ClipPlayers(benchmark::State& state) {
    const int n = int(state.range(0));
    auto idle = makeClip("idle", 2, WrapMode::Loop, 12);
    auto walk = makeClip("walk", 1, WrapMode::Loop, 12);
    auto attack = makeClip("attack", 0.8f, WrapMode::Once, 12);
    std::vector<AnimationPlayer> players(n);
    for (auto& p : players) {
        p.addClip(idle);
        p.addClip(walk);
        p.addClip(attack);
        p.setLayer("attack", 2);
        p.play("idle");
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            AnimationPlayer& p = players[i];
            // Every player changes clip about twice a second, staggered.
            if ((frame + i) % 30 == 0) p.crossFade((frame / 30 + i) % 2 ? "walk" : "idle", 0.3f);
            // Every 90 frames is 1.5 s, longer than the 0.8 s attack, so a play ends before the
            // next begins. As 90 is a multiple of 30, an attack starts on a frame that also starts
            // a cross-fade.
            if ((frame + i) % 90 == 0) p.play("attack");
            p.advance(1.0f / 60);
            // Keeps the sampled pose observable, so the optimiser can't drop the work being timed.
            benchmark::DoNotOptimize(p.sample().data());
        }
        ++frame;
    }
    state.SetLabel("12 tracks a clip, 3 clips a player");
}
BENCHMARK(BM_ClipPlayers)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Idle and Run switch around a speed of 0.1, and a bite can interrupt from any state. Bite leaves
// for Run by exit time alone, so a slow hound passes through Run before it reaches Idle.
const char* kHound = R"({"parameters": [{"name": "speed", "type": "float"}, {"name": "bite", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "walk", "speedParameter": "speed"},
             {"name": "Bite", "clip": "attack"}],
  "transitions": [{"from": "any", "to": "Bite", "conditions": [{"parameter": "bite"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.1}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.1}]},
    {"from": "Bite", "to": "Run", "exitTime": 1}]})";

void BM_StateMachines(benchmark::State& state) {
    const int n = int(state.range(0));
    std::string err;
    AnimatorControllerPtr c = parseAnimatorController(kHound, "bench", err);
    auto idle = makeClip("idle", 2, WrapMode::Loop, 12);
    auto walk = makeClip("walk", 1, WrapMode::Loop, 12);
    auto attack = makeClip("attack", 0.8f, WrapMode::Once, 12);
    // Any name other than idle or walk yields the attack clip, so a new clip name in kHound needs
    // its own case here.
    auto lookup = [&](const std::string& name) -> AnimationClipPtr {
        return name == "idle" ? idle : name == "walk" ? walk : attack;
    };
    std::vector<AnimatorMachine> machines(n);
    for (auto& m : machines) m.setController(c, lookup);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            AnimatorMachine& m = machines[i];
            // The speed swings between -0.5 and 1.5 over about 126 frames, crossing the 0.1
            // threshold twice, so each machine keeps changing state. Adding i staggers the
            // machines.
            m.setFloat("speed", std::sin(0.05f * float(frame + i)) + 0.5f);
            if ((frame + i) % 120 == 0) m.setTrigger("bite");
            m.advance(1.0f / 60);
            benchmark::DoNotOptimize(m.player().sample().data());
        }
        ++frame;
    }
}
BENCHMARK(BM_StateMachines)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SoundSources(benchmark::State& state) {
    const int n = int(state.range(0));
    // One second of silence: 22050 mono samples at 22050 Hz. All sources share this clip.
    PcmData pcm;
    pcm.channels = 1;
    pcm.sampleRate = 22050;
    pcm.samples.assign(22050, 0);
    AudioClipPtr clip = std::make_shared<AudioClip>("c", pcm);
    std::vector<SoundPlayback> sources(n);
    SoundSettings s;
    // Without looping the main sound would run out after its one second and later frames would
    // time idle sources.
    s.loop = true;
    for (auto& p : sources) p.play(clip);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            // A one-shot every 20 frames is one each third of a second, so at normal pitch about
            // three of these one-second sounds overlap on a source.
            if ((frame + i) % 20 == 0) sources[i].playOneShot(clip, 0.5f);
            sources[i].advance(1.0f / 60, s);
            sources[i].sync(s, {float(i), 0, 0}, {});
        }
        ++frame;
    }
}
BENCHMARK(BM_SoundSources)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WavParse(benchmark::State& state) {
    std::vector<int16_t> s(22050 * 2, 1000);  // two seconds of mono, a typical effect
    std::vector<uint8_t> file = encodeWav16(s, 1, 22050);
    for (auto _ : state) {
        // Fresh output each time, so the figure includes allocating the samples.
        PcmData pcm;
        std::string err;
        benchmark::DoNotOptimize(parseWav(file, pcm, err));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_WavParse)->Unit(benchmark::kMicrosecond);

// The JSON text is assembled before the loop, so only parsing is timed. Keys lie 0.04 s apart, the
// last at 29 * 0.04 = 1.16 s, which leaves the event at 1.0 s inside the clip.
void BM_ClipParse(benchmark::State& state) {
    std::string text = R"({"name":"DoorOpen","wrap":"once","tracks":[)";
    for (int t = 0; t < 8; ++t) {
        text += std::string(t ? "," : "") + R"({"path":"Bone)" + std::to_string(t) + R"(","property":"rotation","keys":[)";
        for (int k = 0; k < 30; ++k) text += std::string(k ? "," : "") + R"({"t":)" + std::to_string(k * 0.04) + R"(,"v":[0,)" + std::to_string(k * 3) + ",0]}";
        text += "]}";
    }
    text += R"(],"events":[{"time":1.0,"function":"opendoor"}]})";
    for (auto _ : state) {
        std::string err;
        benchmark::DoNotOptimize(parseClip(text, "bench", err));
    }
    state.SetLabel("8 tracks of 30 keys");
}
BENCHMARK(BM_ClipParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
