// Synthesizes the game's sound effects as small WAV files (22050 Hz, mono, 16-bit).
//
// Every sound is made here from oscillators, noise and filters with a fixed seed, so the files are
// the same on every machine and carry no licence but the project's own. Run at build time:
//     soundgen OUTPUT_DIR
// A file is only rewritten when its bytes change, so builds stay incremental.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace {

// Main walks the catalogue, calls the function of each entry for a buffer of float samples, scales
// it to the entry's peak, converts it to 16-bit and hands it to writeIfChanged. The sound
// functions layer noise, tones and pulse trains through filters and envelopes, mostly joining the
// layers with mix. Because the peak is set last, only the balance between layers matters inside a
// sound, and gains well above 1 do not clip. Random values come from generators local to each
// call, so adding or reordering draws changes everything drawn after them. Several looping sounds
// render some extra time, which makeLoop folds back over the start.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

using Buf = std::vector<float>;

// [SECTION] building blocks

struct Rng {
    uint32_t s;
    // Zero is a fixed point of the xor-shift steps in next(): it would return 0 for ever, so a
    // zero seed becomes 1.
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    uint32_t next() { s ^= s << 13; s ^= s >> 17; s ^= s << 5; return s; }
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the largest result is
    // (2^24 - 1) / 2^24 and never rounds up to 1.
    float uni() { return float(next() >> 8) / float(1u << 24); }  // [0, 1)
    float bi() { return uni() * 2 - 1; }                            // [-1, 1)
};

// Truncates towards zero: 0.09 s is 1984.5 samples and gives 1984.
int samples(float seconds) { return int(seconds * kRate); }

// Direct-form biquad (RBJ cookbook).
struct Biquad {
    // The defaults pass the input through unchanged. x1, x2 and y1, y2 hold the last two inputs
    // and outputs, so one Biquad serves one signal at a time and needs its samples in order.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad bandpass(float f, float q) { Biquad b; b.setBandpass(f, q); return b; }
    static Biquad lowpass(float f, float q = 0.707f) { Biquad b; b.setLowpass(f, q); return b; }
    static Biquad highpass(float f, float q = 0.707f) { Biquad b; b.setHighpass(f, q); return b; }
    // Dividing by a0 here lets operator() leave it out. The history is untouched, so a filter can
    // be retuned in the middle of a signal without restarting, as the sounds with moving bands do.
    void coeffs(float nb0, float nb1, float nb2, float a0, float na1, float na2) {
        b0 = nb0 / a0; b1 = nb1 / a0; b2 = nb2 / a0; a1 = na1 / a0; a2 = na2 / a0;
    }
    void setBandpass(float f, float q) {
        // The clamp keeps the centre between 20 Hz and 9922.5 Hz, below the 11025 Hz limit of this
        // sample rate, so a caller's sweep may overshoot. A larger q gives a smaller al and a
        // narrower band; the gain at the centre stays 1.
        float w = kTau * std::clamp(f, 20.0f, kRate * 0.45f) / kRate, al = std::sin(w) / (2 * q);
        coeffs(al, 0, -al, 1 + al, -2 * std::cos(w), 1 - al);
    }
    void setLowpass(float f, float q = 0.707f) {
        float w = kTau * std::clamp(f, 20.0f, kRate * 0.45f) / kRate, al = std::sin(w) / (2 * q), c = std::cos(w);
        coeffs((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
    }
    void setHighpass(float f, float q = 0.707f) {
        float w = kTau * std::clamp(f, 20.0f, kRate * 0.45f) / kRate, al = std::sin(w) / (2 * q), c = std::cos(w);
        coeffs((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
    }
    float operator()(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must move before the newer one overwrites it, and y has to be computed
        // from the history before this shift.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// Falls to about 0.37 after tau seconds; times before zero are silent.
float expDecay(float t, float tau) { return t < 0 ? 0 : std::exp(-t / tau); }
float attackDecay(float t, float attack, float tau) { return t < 0 ? 0 : (t < attack ? t / attack : std::exp(-(t - attack) / tau)); }
// Needs a and b to differ, because their distance is the divisor. The sounds use 1 -
// smoothstep(...) for a fade-out.
float smoothstep(float a, float b, float x) { float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f); return t * t * (3 - 2 * t); }

void mix(Buf& dst, const Buf& src, float at, float gain = 1) {
    int off = samples(at);
    // The destination grows to hold the whole of src but never shrinks, so sounds can start from
    // an empty buffer, and those that need an exact length resize after their last mix.
    if (dst.size() < src.size() + off) dst.resize(src.size() + off, 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[i + off] += src[i] * gain;
}

void normalize(Buf& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // Scales up as well as down until the largest magnitude equals peak. A silent or empty buffer
    // is left alone, which also avoids dividing by zero.
    if (m > 0) for (float& v : b) v *= peak / m;
}

void fadeEdges(Buf& b, float in, float out) {
    int ni = samples(in), no = samples(out), n = int(b.size());
    // The first sample, and in the next loop the last one, is multiplied by 0. A fade of zero
    // length skips its loop, so it never divides by zero, and one longer than the buffer stops at
    // the buffer's end.
    for (int i = 0; i < ni && i < n; ++i) b[i] *= float(i) / ni;
    for (int i = 0; i < no && i < n; ++i) b[n - 1 - i] *= float(i) / no;
}

// Makes a buffer loop without a click: its last `overlap` seconds are folded over its start.
Buf makeLoop(const Buf& b, float overlap) {
    // The result is shorter than b by the overlap, so callers render len + overlap to get len. The
    // buffer must last at least twice the overlap, since the loop below writes o samples into the
    // n that remain.
    int o = samples(overlap), n = int(b.size()) - o;
    Buf out(b.begin(), b.begin() + n);
    for (int i = 0; i < o; ++i) {
        float w = float(i) / o;
        // At i = 0 the result is b[n], the sample that followed b[n - 1] in the original, so
        // jumping from the last output sample to the first is continuous. By i = o the weight has
        // moved to b itself, which carries straight on.
        out[i] = b[i] * w + b[n + i] * (1 - w);
    }
    return out;
}

// A voice-like source: glottal pulses at a pitch curve, shaped by formant resonators.
Buf voiced(float seconds, const std::function<float(float)>& pitch, const std::vector<std::pair<float, float>>& formants,
           float jitter, float breath, uint32_t seed, const std::function<float(float)>& amp) {
    Rng r(seed);
    std::vector<Biquad> f;
    // Each formant is a centre frequency and a q. The filters run side by side on the same source
    // and their outputs are summed, rather than being chained.
    for (auto [freq, q] : formants) f.push_back(Biquad::bandpass(freq, q));
    Buf out(samples(seconds));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        // Phase counts cycles, so pitch is in Hz. The jitter is drawn anew for each sample and
        // scales the step, which roughens the pitch in proportion to it.
        phase += pitch(t) * (1 + jitter * r.bi()) / kRate;
        // One subtraction is enough as long as the pitch stays below the sample rate, because a
        // step is then less than a whole cycle.
        if (phase >= 1) phase -= 1;
        // A falling sawtooth: a glottal-like buzz with every harmonic for the formants to shape.
        float src = 1 - 2 * phase + breath * r.bi();
        float y = 0;
        for (Biquad& b : f) y += b(src);
        out[i] = y * amp(t);
    }
    return out;
}

Buf noise(float seconds, uint32_t seed, float gain = 1) {
    Rng r(seed);
    Buf out(samples(seconds));
    for (float& v : out) v = r.bi() * gain;
    return out;
}

// Both arguments are copies: the filter starts from the history it was passed with, and the
// caller's buffer and filter do not change.
Buf filtered(Buf b, Biquad f) { for (float& v : b) v = f(v); return b; }

Buf tone(float seconds, float freq, float tau, float attack = 0.002f) {
    Buf out(samples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        out[i] = std::sin(kTau * freq * t) * attackDecay(t, attack, tau);
    }
    return out;
}

Buf click(float tau, float freq, uint32_t seed) {
    // Six time constants bring the envelope down to about 0.0025, so the buffer can end without a
    // fade.
    Buf n = filtered(noise(tau * 6, seed), Biquad::bandpass(freq, 3));
    for (std::size_t i = 0; i < n.size(); ++i) n[i] *= expDecay(float(i) / kRate, tau);
    return n;
}

// [SECTION] the sounds

Buf doorCreak() {
    // Stick-slip: a wandering train of pulses ringing a few wooden resonances.
    Rng r(11);
    const float len = 1.3f;
    Biquad a = Biquad::bandpass(720, 9), b = Biquad::bandpass(1480, 12), c = Biquad::bandpass(2600, 14);
    Buf out(samples(len));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        // The terms keep the rate between -14 and 90 pulses a second. When it dips below zero the
        // phase merely runs backwards for a moment, which delays the next pulse.
        float rate = 38 + 28 * std::sin(kTau * 0.7f * t) + 18 * std::sin(kTau * 2.3f * t + 1) + 6 * r.bi();
        phase += rate / kRate;
        // The source is zero except for a single sample each time the phase completes a cycle.
        // What is heard is the three filters ringing after each of those impulses.
        float src = 0;
        if (phase >= 1) { phase -= 1; src = 0.6f + 0.4f * r.uni(); }
        float env = smoothstep(0, 0.12f, t) * (1 - smoothstep(len - 0.3f, len, t));
        out[i] = (a(src) + 0.7f * b(src) + 0.3f * c(src)) * env;
    }
    return out;
}

Buf doorSlam() {
    // Starts empty and takes its length from the longest layers, the 0.5 s thump and body.
    Buf out;
    Buf thump = filtered(noise(0.5f, 21), Biquad::lowpass(180));
    for (std::size_t i = 0; i < thump.size(); ++i) thump[i] *= expDecay(float(i) / kRate, 0.09f);
    mix(out, thump, 0, 3);
    Buf body = tone(0.5f, 62, 0.12f, 0.001f);
    mix(out, body, 0, 0.8f);
    Buf crack = filtered(noise(0.05f, 22), Biquad::bandpass(1800, 1));
    for (std::size_t i = 0; i < crack.size(); ++i) crack[i] *= expDecay(float(i) / kRate, 0.008f);
    mix(out, crack, 0, 1.2f);
    // Three small rattles after the impact, at 0.09, 0.15 and 0.21 s, rising from 2400 to 3000 Hz,
    // each with its own seed.
    for (int k = 0; k < 3; ++k) mix(out, click(0.01f, 2400 + 300 * k, 23 + k), 0.09f + 0.06f * k, 0.15f);
    // The wood of the door itself: what a phone's small speaker carries of the slam.
    Buf wood = filtered(noise(0.35f, 24), Biquad::bandpass(520, 1.1f));
    for (std::size_t i = 0; i < wood.size(); ++i) wood[i] *= attackDecay(float(i) / kRate, 0.002f, 0.06f);
    mix(out, wood, 0, 7.0f);
    fadeEdges(out, 0, 0.05f);
    return out;
}

Buf doorLocked() {
    // A handle tried against a lock: a few metal rattles.
    Buf out(samples(0.6f));
    const float hits[] = {0.0f, 0.09f, 0.2f, 0.27f, 0.4f};
    // k numbers the hits. It changes the seeds, lifts the first resonance by 90 Hz a hit (1250 to
    // 1610 Hz) and makes every second hit quieter, so the five do not sound like one sample
    // repeated.
    int k = 0;
    for (float at : hits) {
        Buf m(samples(0.12f));
        Rng r(31 + k);
        Biquad p1 = Biquad::bandpass(1250 + 90 * k, 25), p2 = Biquad::bandpass(2750, 30), p3 = Biquad::bandpass(4100, 30);
        for (std::size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / kRate;
            // The envelope shapes the excitation and not the output: a burst of a few milliseconds
            // sets off the narrow filters, and they ring on at their own rate.
            float ex = r.bi() * expDecay(t, 0.004f);
            m[i] = p1(ex) + 0.6f * p2(ex) + 0.4f * p3(ex);
        }
        mix(out, m, at, k % 2 ? 0.7f : 1.0f);
        Buf knock = filtered(noise(0.05f, 40 + k), Biquad::lowpass(300));
        for (std::size_t i = 0; i < knock.size(); ++i) knock[i] *= expDecay(float(i) / kRate, 0.01f);
        mix(out, knock, at, 0.8f);
        ++k;
    }
    return out;
}

// The seed makes one step differ from the next: it sets the heel's cutoff (260 to 320 Hz), the
// scuff's band (1600 to 2400 Hz) and the delay of the scuff, 20 to 40 ms after the heel. The
// multiplied seeds give the two noises different streams.
Buf footstep(uint32_t seed) {
    Rng r(seed);
    Buf out;
    Buf heel = filtered(noise(0.2f, seed * 3), Biquad::lowpass(260 + 60 * r.uni()));
    for (std::size_t i = 0; i < heel.size(); ++i) heel[i] *= attackDecay(float(i) / kRate, 0.003f, 0.025f);
    mix(out, heel, 0, 2.5f);
    Buf scuff = filtered(noise(0.2f, seed * 7), Biquad::bandpass(1600 + 800 * r.uni(), 0.8f));
    for (std::size_t i = 0; i < scuff.size(); ++i) scuff[i] *= attackDecay(float(i) / kRate, 0.01f, 0.04f);
    mix(out, scuff, 0.02f + 0.02f * r.uni(), 0.35f);
    fadeEdges(out, 0, 0.03f);
    return out;
}

Buf heartbeat() {
    Buf out(samples(1.0f));
    auto beat = [](float gain, float f0) {
        Buf b(samples(0.25f));
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = float(i) / kRate;
            // The factor starts at 1.6 times f0 and settles to f0 within a fraction of a second,
            // 83.2 Hz falling to 52 Hz for the first beat, which gives the thump its punch.
            float f = f0 * (1 + 0.6f * expDecay(t, 0.03f));
            b[i] = std::sin(kTau * f * t) * attackDecay(t, 0.008f, 0.06f) * gain;
        }
        // The low-pass must come before the skin layer is added, because its 160 Hz cutoff would
        // take away most of that layer's band around 620 Hz.
        b = filtered(b, Biquad::lowpass(160));
        // The knock of the beat against the chest: the part a phone's speaker plays.
        Buf skin = filtered(noise(0.25f, uint32_t(f0)), Biquad::bandpass(620, 1.2f));
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += skin[i] * attackDecay(float(i) / kRate, 0.004f, 0.035f) * gain * 7.0f;
        return b;
    };
    mix(out, beat(1.0f, 52), 0.0f);
    // The second beat is lower and softer, and the rest of the one-second buffer is silence.
    mix(out, beat(0.7f, 46), 0.28f);
    out.resize(samples(1.0f));
    return out;
}

Buf beep(float seconds, float f0, float f1) {
    Buf out(samples(seconds));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        float f = f0 + (f1 - f0) * (t / seconds);
        // Adding up the frequency sample by sample makes the pitch end at f1. Using sin(kTau * f *
        // t) instead would overshoot to 2 * f1 - f0, so a sweep from 1200 to 1800 Hz would finish
        // at 2400 Hz.
        phase += f / kRate;
        out[i] = std::sin(kTau * phase) * 0.8f + 0.2f * std::sin(3 * kTau * phase);
    }
    fadeEdges(out, 0.004f, 0.015f);
    return out;
}

// Start and stop share one shape and differ in the direction of the sweep: 1200 up to 1800 Hz for
// start, the reverse for stop. The tone follows the click by 20 ms.
Buf recordClick(bool start) {
    Buf out;
    mix(out, click(0.004f, 3000, start ? 51 : 52), 0);
    mix(out, beep(0.09f, start ? 1200 : 1800, start ? 1800 : 1200), 0.02f, 0.5f);
    return out;
}

Buf batteryPickup() {
    Buf out;
    mix(out, click(0.005f, 2200, 61), 0, 0.6f);
    const float notes[] = {660, 880, 1320};
    // The notes start 70 ms apart but last 180 ms, so each overlaps the next.
    for (int i = 0; i < 3; ++i) mix(out, tone(0.18f, notes[i], 0.06f), 0.03f + 0.07f * i, 0.6f);
    fadeEdges(out, 0, 0.02f);
    return out;
}

Buf pageTurn() {
    Rng r(71);
    Buf n = filtered(noise(0.5f, 72), Biquad::bandpass(3500, 0.7f));
    float grain = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        float t = float(i) / kRate;
        // The level is redrawn every 200 samples, about 9 ms, and held in between. The hard steps
        // between 0.3 and 1 give the crackle of paper.
        if (i % 200 == 0) grain = 0.3f + 0.7f * r.uni();
        float env = smoothstep(0, 0.08f, t) * (1 - smoothstep(0.3f, 0.5f, t)) * (0.6f + 0.4f * std::sin(kTau * 9 * t));
        n[i] *= env * grain;
    }
    // This click starts at 0.33 s and lasts 0.036 s, so it falls within the 0.5 s buffer while the
    // rustle is fading.
    mix(n, click(0.006f, 1500, 73), 0.33f, 0.4f);
    return n;
}

Buf buttonClick() {
    Buf out;
    mix(out, click(0.003f, 2600, 81), 0);
    mix(out, tone(0.05f, 3100, 0.012f, 0.0005f), 0, 0.3f);
    return out;
}

Buf phoneRing() {
    // An old bell telephone: two bells struck by a 20 Hz hammer, two rings, then a pause (loops).
    Buf out(samples(2.6f));
    for (float start : {0.0f, 1.0f}) {
        for (std::size_t i = 0; i < std::size_t(samples(0.8f)); ++i) {
            float t = float(i) / kRate;
            // The level swings between 0.1 and 1, so the bells never stop completely between
            // strokes.
            float hammer = 0.55f + 0.45f * std::sin(kTau * 20 * t);
            float s = std::sin(kTau * 440 * t) + 0.8f * std::sin(kTau * 480 * t) + 0.25f * std::sin(kTau * 1320 * t);
            // Writes by index and not through mix, so the buffer must already be long enough: the
            // second ring ends at 1.8 s of 2.6 s, and the remaining 0.8 s is the pause before the
            // loop repeats.
            out[samples(start) + i] += s * hammer * smoothstep(0, 0.01f, t) * (1 - smoothstep(0.75f, 0.8f, t));
        }
    }
    return out;
}

Buf phoneVoice() {
    // A murmur down a phone line: syllables of a low voice through the telephone band.
    Rng r(91);
    std::vector<float> contour(40);
    // One table of random values drives pitch, vowels and pauses. The lookups below use different
    // offsets into it, so the three do not move together.
    for (float& c : contour) c = r.uni();
    // The pitch takes a new value four times a second, between 105 and 135 Hz, and sinks by 10 Hz
    // a second like a sentence running down.
    auto pitch = [&](float t) { int k = int(t * 4) % 40; return 105.0f + 30 * contour[k] - 10 * t; };
    Buf out(samples(2.8f));
    Biquad f1 = Biquad::bandpass(500, 5), f2 = Biquad::bandpass(1200, 7), f3 = Biquad::bandpass(2500, 9);
    Biquad band1 = Biquad::highpass(320), band2 = Biquad::lowpass(3200);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        int syl = int(t * 4.3f);
        // Position inside the current syllable, from 0 up to 1. The sine in env is zero at both
        // ends, so the jump to the next syllable's level makes no click.
        float within = t * 4.3f - syl;
        if (i % 512 == 0) {
            // Formants wander as vowels change.
            f1.setBandpass(350 + 450 * contour[(syl + 3) % 40], 5);
            f2.setBandpass(900 + 1300 * contour[(syl + 7) % 40], 7);
        }
        phase += pitch(t) / kRate;
        if (phase >= 1) phase -= 1;
        float src = 1 - 2 * phase + 0.1f * r.bi();
        // Syllables whose table value is 0.15 or less drop to a tenth of the level and act as
        // pauses between words.
        float env = std::sin(kPi * within) * (contour[syl % 40] > 0.15f ? 1.0f : 0.1f);
        float v = (f1(src) + 0.6f * f2(src) + 0.25f * f3(src)) * env;
        // The line noise is added after the envelope and the band filters, so it goes on through
        // the pauses.
        out[i] = band2(band1(v)) + 0.002f * r.bi();
    }
    fadeEdges(out, 0.02f, 0.1f);
    return out;
}

Buf ravenCaw() {
    Buf out;
    for (int k = 0; k < 2; ++k) {
        float len = 0.28f;
        // The pitch arches up and back over each caw: 420 to 580 to 420 Hz for the first, and 60
        // Hz lower throughout for the second, which starts 0.36 s after the first.
        Buf caw = voiced(len, [&](float t) { return 420 + 160 * std::sin(kPi * t / len) - 60.0f * k; },
                         {{1150, 6}, {1800, 7}, {2900, 9}}, 0.25f, 0.35f, 101 + k,
                         [&](float t) { return smoothstep(0, 0.02f, t) * (1 - smoothstep(len - 0.08f, len, t)); });
        mix(out, caw, 0.36f * k, k ? 0.8f : 1.0f);
    }
    return out;
}

Buf houndGrowl() {
    float len = 1.6f;
    Rng r(111);
    return voiced(len, [](float t) { return 68 + 10 * std::sin(kTau * 1.3f * t); }, {{380, 4}, {900, 5}, {2100, 6}}, 0.35f,
                  0.5f, 112, [&](float t) {
                      // The two slow sines multiply into an uneven flutter, keeping this factor
                      // between 0.4 and 1 once the growl has faded in.
                      return smoothstep(0, 0.15f, t) * (1 - smoothstep(len - 0.25f, len, t)) *
                             (0.7f + 0.3f * std::sin(kTau * 7 * t) * std::sin(kTau * 2.9f * t));
                  });
}

Buf houndBark() {
    float len = 0.3f;
    // The pitch drops from 320 to 180 Hz while the level dies away. The short noise burst mixed in
    // below sharpens the attack.
    Buf out = voiced(len, [&](float t) { return 320 - 140 * (t / len); }, {{650, 4}, {1400, 5}, {2600, 6}}, 0.2f, 0.6f, 121,
                     [&](float t) { return attackDecay(t, 0.01f, 0.09f); });
    Buf onset = filtered(noise(0.06f, 122), Biquad::bandpass(1500, 1));
    for (std::size_t i = 0; i < onset.size(); ++i) onset[i] *= expDecay(float(i) / kRate, 0.015f);
    mix(out, onset, 0, 0.4f);
    return out;
}

Buf windAmbience() {
    // Gusts of filtered noise; the band and the level drift slowly. Loops.
    const float len = 17.0f, overlap = 1.0f;
    Rng r(131);
    Biquad bp = Biquad::bandpass(400, 1.5f), low = Biquad::lowpass(900);
    Buf out(samples(len + overlap));
    float pink = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        // The sines may take the centre below zero; the clamp in setBandpass then holds it at 20
        // Hz.
        if (i % 256 == 0) bp.setBandpass(380 + 250 * std::sin(kTau * 0.13f * t) + 120 * std::sin(kTau * 0.31f * t + 2) + 60 * std::sin(kTau * 0.047f * t), 1.5f);
        // A one-pole low-pass that keeps 97% of its last value. It leaves the noise much quieter,
        // hence the factor of 8 where it is used.
        pink = 0.97f * pink + 0.03f * r.bi();
        float gust = 0.55f + 0.3f * std::sin(kTau * 0.17f * t) + 0.15f * std::sin(kTau * 0.41f * t + 1);
        out[i] = low(bp(pink * 8)) * gust;
    }
    // The slow sines do not complete whole cycles in 17 s, so without the one-second crossfade the
    // level and band would jump at the loop point.
    return makeLoop(out, overlap);
}

Buf houseAmbience() {
    // A house at night: mains hum with its buzz, a low room rumble, the air moving through the
    // rooms, and the odd settling tick or creak at uneven times. 23 s, so that it does not repeat
    // under the ear (and with the 17 s wind it lines up only every 391 s). Loops.
    const float len = 23.0f, overlap = 1.0f;
    Rng r(141);
    Biquad rumble = Biquad::lowpass(90), air = Biquad::bandpass(520, 0.7f), airHigh = Biquad::bandpass(1400, 1.2f);
    Buf out(samples(len + overlap));
    float brown = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        // A random walk made of small steps. The clamp stops it from wandering off without limit
        // and carrying the rumble with it.
        brown = std::clamp(brown + 0.02f * r.bi(), -1.0f, 1.0f);
        float n = r.bi();
        float breath = 0.6f + 0.25f * std::sin(kTau * t / 7.7f) + 0.15f * std::sin(kTau * t / 3.1f + 1);
        float buzz = 0.5f + 0.5f * std::sin(kTau * t / 11.5f);  // a transformer that comes and goes
        // The 50 and 100 Hz hum is constant, while the odd harmonics at 150, 250 and 350 Hz rise
        // and fall with buzz. Both air bands are fed the same noise sample.
        out[i] = rumble(brown) * 0.8f + 0.05f * std::sin(kTau * 50 * t) + 0.02f * std::sin(kTau * 100 * t) +
                 buzz * (0.03f * std::sin(kTau * 150 * t) + 0.025f * std::sin(kTau * 250 * t) + 0.02f * std::sin(kTau * 350 * t)) +
                 breath * (0.42f * air(n) + 0.12f * airHigh(n));
    }
    // The ticks, like the creaks below, lie after the first second and finish before 23 s. That
    // keeps them out of both stretches that makeLoop blends, where they would be faded or doubled.
    const float ticks[] = {1.3f, 3.7f, 4.9f, 8.2f, 9.0f, 12.6f, 15.1f, 17.9f, 18.4f, 21.2f};
    for (float at : ticks) mix(out, click(0.01f, 700 + 900 * r.uni(), uint32_t(at * 100)), at, 0.1f + 0.08f * r.uni());
    // Two slow creaks of the floor somewhere upstairs.
    for (float at : {6.4f, 14.2f}) {
        Buf c(samples(0.9f));
        Biquad w = Biquad::bandpass(380 + 60 * r.uni(), 6), w2 = Biquad::bandpass(900, 8);
        float phase = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            float t = float(i) / kRate;
            // The rate stays between 8 and 36 pulses a second, slow enough for the single knocks
            // to be heard.
            phase += (22 + 10 * std::sin(kTau * 1.1f * t) + 4 * r.bi()) / kRate;
            float src = 0;
            if (phase >= 1) { phase -= 1; src = 0.5f + 0.5f * r.uni(); }
            c[i] = (w(src) + 0.5f * w2(src)) * std::sin(kPi * t / 0.9f);
        }
        mix(out, c, at, 0.12f);
    }
    // makeLoop finds the fold from the buffer's length, so a late event that made the buffer
    // longer would shift the loop point; this fixes the length again.
    out.resize(samples(len + overlap));
    return makeLoop(out, overlap);
}

Buf tapeNoise() {
    // Video-tape hiss with a wobbling hum and dropouts. Loops.
    const float len = 3.0f, overlap = 0.3f;
    Rng r(151);
    Biquad hiss = Biquad::highpass(2500);
    Buf out(samples(len + overlap));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        float wow = 1 + 0.02f * std::sin(kTau * 0.8f * t);
        // Ranges from 0.5 to 1 and scales the hiss alone, so the hum stays at full level through a
        // dropout.
        float drop = 0.75f + 0.25f * std::sin(kTau * 3.1f * t) * std::sin(kTau * 0.45f * t);
        out[i] = hiss(r.bi()) * 0.6f * drop + 0.08f * std::sin(kTau * 60 * wow * t);
    }
    return makeLoop(out, overlap);
}

Buf scareSting() {
    // A dissonant stab with a screech on top.
    const float len = 1.8f;
    Buf out(samples(len));
    // The close pairs make it harsh: 110 and 116.5 Hz, for example, beat against each other 6.5
    // times a second.
    const float cluster[] = {110, 116.5f, 155.6f, 233.1f, 311.1f, 466.2f};
    Rng r(161);
    for (float f : cluster) {
        // Random starting phases keep the six sawtooths from lining their jumps up at the first
        // sample.
        float phase = r.uni();
        for (std::size_t i = 0; i < out.size(); ++i) {
            float t = float(i) / kRate;
            phase += f * (1 + 0.004f * std::sin(kTau * 5 * t)) / kRate;
            // The phase is left to grow, and floor takes out the whole cycles: a phase of 3.25
            // gives 2 * 0.25 - 1 = -0.5.
            float saw = 2 * (phase - std::floor(phase)) - 1;
            out[i] += saw * attackDecay(t, 0.01f, 0.6f) * 0.3f;
        }
    }
    // Filtered before the screech is mixed in, so the screech, with formants at 2400 and 3400 Hz,
    // keeps its edge.
    out = filtered(out, Biquad::lowpass(3000));
    Buf screech = voiced(0.9f, [](float t) { return 900 + 500 * t; }, {{2400, 6}, {3400, 8}}, 0.08f, 0.3f, 162,
                         [](float t) { return attackDecay(t, 0.02f, 0.3f); });
    mix(out, screech, 0.0f, 0.5f);
    fadeEdges(out, 0, 0.2f);
    return out;
}

Buf switchClick() {
    Buf out;
    mix(out, click(0.003f, 2000, 171), 0);
    // A second, lower and softer click 35 ms later makes it press and settle.
    mix(out, click(0.004f, 1300, 172), 0.035f, 0.7f);
    return out;
}

Buf glassBreak() {
    Rng r(181);
    Buf out(samples(1.1f));
    Buf crash = filtered(noise(0.3f, 182), Biquad::highpass(1200));
    for (std::size_t i = 0; i < crash.size(); ++i) crash[i] *= expDecay(float(i) / kRate, 0.05f);
    mix(out, crash, 0, 1.2f);
    for (int k = 0; k < 40; ++k) {
        // Multiplying two uniform values crowds the shards towards the start: the average delay is
        // 0.02 + 0.8 * 0.25 = 0.22 s, where a single draw would give 0.42 s.
        float at = 0.02f + 0.8f * r.uni() * r.uni();
        float f = 3000 + 5000 * r.uni();
        // Later shards are quieter: the gain falls from 0.245 at 0.02 s towards 0.045 at 0.82 s.
        mix(out, tone(0.15f, f, 0.02f + 0.04f * r.uni(), 0.0005f), at, 0.25f * (1 - at));
    }
    out.resize(samples(1.1f));
    fadeEdges(out, 0, 0.1f);
    return out;
}

Buf thunder() {
    const float len = 4.0f;
    Rng r(191);
    Buf out(samples(len));
    Biquad low = Biquad::lowpass(140, 0.9f);
    float brown = 0, roll = 1, rollTarget = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        brown = std::clamp(brown + 0.05f * r.bi(), -1.0f, 1.0f);
        // A new target between 0.5 and 1.5 every tenth of a second. The next line closes 0.05% of
        // the gap per sample, so roll lags behind and seldom reaches it.
        if (i % 2205 == 0) rollTarget = 0.5f + r.uni();
        roll += (rollTarget - roll) * 0.0005f;  // the rumble swells and sinks without steps
        out[i] = low(brown) * attackDecay(t, 0.15f, 1.1f) * roll;
    }
    Buf crackle = filtered(noise(0.6f, 192), Biquad::bandpass(900, 0.8f));
    // Drawn per sample: about three in ten pass at full level and the rest at a fifth, which
    // breaks the smooth noise into crackle.
    for (std::size_t i = 0; i < crackle.size(); ++i) crackle[i] *= expDecay(float(i) / kRate, 0.12f) * (r.uni() > 0.7f ? 1 : 0.2f);
    mix(out, crackle, 0.02f, 0.5f);
    // The roll's upper voice, swelling with it: thunder as a phone's speaker can play it.
    Rng rr(193);
    Biquad mid = Biquad::bandpass(420, 0.6f);
    float drift = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        // Slow drift under the hiss, made by keeping 99.5% of the last value; it comes out small,
        // so it is multiplied by 4 where it is used.
        drift = 0.995f * drift + 0.005f * rr.bi();
        out[i] += mid(rr.bi() * 0.6f + drift * 4) * attackDecay(t, 0.08f, 1.3f) * 2.4f;
    }
    // Smooth the random rolls so they rumble rather than click.
    out = filtered(out, Biquad::lowpass(1200));
    fadeEdges(out, 0.01f, 0.4f);
    return out;
}

Buf breathing() {
    // Exhausted panting: three breaths in and out.
    Buf out(samples(1.8f));
    Biquad f = Biquad::bandpass(1100, 1.2f), g = Biquad::bandpass(2600, 2);
    Rng r(201);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        float cyc = std::fmod(t, 0.6f);
        // Each 0.6 s cycle is 0.22 s of softer intake and 0.38 s of exhale. Both halves start and
        // end at zero, so they join without a click: at 0.11 s the level is 0.6, at 0.41 s it is
        // 1.
        float env = cyc < 0.22f ? std::sin(kPi * cyc / 0.22f) * 0.6f : std::sin(kPi * (cyc - 0.22f) / 0.38f);
        float n = r.bi();
        out[i] = (f(n) + 0.4f * g(n)) * env;
    }
    fadeEdges(out, 0.01f, 0.05f);
    return out;
}

Buf hitThud() {
    Buf out;
    Buf body = filtered(noise(0.3f, 211), Biquad::lowpass(400));
    for (std::size_t i = 0; i < body.size(); ++i) body[i] *= attackDecay(float(i) / kRate, 0.002f, 0.05f);
    mix(out, body, 0, 2);
    mix(out, tone(0.3f, 90, 0.07f, 0.001f), 0, 0.6f);
    Buf slap = filtered(noise(0.2f, 212), Biquad::bandpass(800, 1.0f));
    for (std::size_t i = 0; i < slap.size(); ++i) slap[i] *= attackDecay(float(i) / kRate, 0.001f, 0.03f);
    // The slap carries the middle of the spectrum over the low body and the 90 Hz tone; its large
    // gain makes up for what the band-pass removes from the noise.
    mix(out, slap, 0, 5.0f);
    fadeEdges(out, 0, 0.03f);
    return out;
}

Buf stoneGrind() {
    // Stone dragged on stone: rough noise through a low and a middle resonance, its grain stuttering
    // as the block catches and slips.
    const float len = 1.6f;
    Rng r(221);
    Buf out(samples(len));
    Biquad low = Biquad::bandpass(180, 1.2f), mid = Biquad::bandpass(650, 1.5f), grit = Biquad::bandpass(2200, 2.0f);
    float catchAmp = 1, target = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        if (i % 600 == 0) target = 0.3f + r.uni();
        // Closing 1% of the gap per sample settles in a few hundred samples, well within the 600
        // between targets, so each catch is reached but without a step that would click.
        catchAmp += (target - catchAmp) * 0.01f;
        float n = r.bi();
        float env = smoothstep(0, 0.12f, t) * (1 - smoothstep(len - 0.35f, len, t));
        out[i] = (low(n) * 1.4f + mid(n) * 1.1f + grit(n) * 0.4f) * env * catchAmp;
    }
    fadeEdges(out, 0.01f, 0.05f);
    return out;
}

Buf bonesRattle() {
    // Dry bones coming down: a first crack, then a shower of small hollow knocks thinning out.
    Rng r(231);
    Buf out(samples(1.4f));
    mix(out, click(0.02f, 700, 232), 0, 1.4f);
    mix(out, tone(0.2f, 140, 0.05f, 0.001f), 0, 0.4f);
    for (int k = 0; k < 45; ++k) {
        // As in glassBreak, the product of two draws packs the knocks early and thins them out
        // towards 1.13 s.
        float at = 0.03f + 1.1f * r.uni() * r.uni();
        float f = 900 + 2200 * r.uni();
        mix(out, click(0.006f + 0.01f * r.uni(), f, 240 + uint32_t(k)), at, 0.8f * (1.1f - at));
    }
    out.resize(samples(1.4f));
    fadeEdges(out, 0, 0.1f);
    return out;
}

Buf whisper() {
    // A voice with no pitch: breath through two moving formants, in three short phrases.
    Rng r(251);
    const float len = 2.4f;
    Buf out(samples(len));
    Biquad f1 = Biquad::bandpass(800, 4), f2 = Biquad::bandpass(1800, 6), hiss = Biquad::highpass(3500);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        if (i % 256 == 0) {
            // The formants sweep between 300 and 1000 Hz and between 900 and 2100 Hz at unrelated
            // speeds, so the vowels do not repeat in step with the phrases.
            f1.setBandpass(650 + 350 * std::sin(kTau * 2.3f * t), 4);
            f2.setBandpass(1500 + 600 * std::sin(kTau * 3.1f * t + 1), 6);
        }
        float phrase = std::fmod(t, 0.8f);
        // Each 0.8 s phrase is 0.65 s of breath and 0.15 s of silence, and three of them fill the
        // 2.4 s.
        float env = phrase < 0.65f ? std::sin(kPi * phrase / 0.65f) : 0;
        float n = r.bi();
        out[i] = (f1(n) + 0.8f * f2(n) + 0.25f * hiss(n)) * env;
    }
    fadeEdges(out, 0.02f, 0.1f);
    return out;
}

Buf catHiss() {
    // A cat's hiss: a sharp intake, then air forced through the teeth, with a spit at its start.
    Rng r(261);
    const float len = 0.8f;
    Buf out(samples(len));
    Biquad hi = Biquad::highpass(2500), body = Biquad::bandpass(4200, 1.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        float n = r.bi();
        out[i] = (hi(n) * 0.6f + body(n)) * attackDecay(t, 0.03f, 0.35f);
    }
    // The spit lands at 10 ms, when the hiss has risen to only a third of its level, so it stands
    // out.
    mix(out, click(0.004f, 3000, 262), 0.01f, 1.5f);
    fadeEdges(out, 0, 0.08f);
    return out;
}

Buf toyCymbals() {
    // A wind-up monkey's tin cymbals: two clashes a second, each a cluster of inharmonic partials, and
    // the clockwork ticking under them; it loops.
    const float len = 1.0f;
    Buf out(samples(len));
    const float partials[] = {1870, 2630, 3410, 4520, 5960};
    for (float at : {0.0f, 0.5f}) {
        Buf clash = filtered(noise(0.25f, at > 0 ? 272 : 271), Biquad::highpass(3000));
        for (std::size_t i = 0; i < clash.size(); ++i) clash[i] *= expDecay(float(i) / kRate, 0.03f);
        mix(out, clash, at, 0.6f);
        // The second clash has its partials raised by 2% and its own noise seed, so the pair
        // alternates. Its tones end at 0.95 s, inside the buffer, so nothing is cut at the loop
        // point.
        for (float f : partials) mix(out, tone(0.45f, f * (at > 0 ? 1.02f : 1.0f), 0.09f, 0.0005f), at, 0.2f);
    }
    // The ticks fall at 0.0625 s, 0.1875 s and so on up to 0.9375 s, so none coincides with a
    // clash at 0 or 0.5 s.
    for (int k = 0; k < 8; ++k) mix(out, click(0.002f, 1400, 280 + uint32_t(k)), 0.0625f + 0.125f * k, 0.3f);
    out.resize(samples(len));
    return out;
}

Buf waterRush() {
    // Water let out through a sluice or running in a mill race: a broad roar whose band and level
    // wander, with a low churn under it. 11 s, so it does not line up with the winds. Loops.
    const float len = 11.0f, overlap = 1.0f;
    Rng r(291);
    Biquad roar = Biquad::bandpass(900, 0.8f), spray = Biquad::highpass(2500), churn = Biquad::lowpass(160);
    Buf out(samples(len + overlap));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        // The centre of the roar wanders between 470 and 1230 Hz, in steps of 256 samples or about
        // 12 ms.
        if (i % 256 == 0) roar.setBandpass(850 + 260 * std::sin(kTau * 0.21f * t) + 120 * std::sin(kTau * 0.57f * t + 1), 0.8f);
        float n = r.bi();
        float swell = 0.75f + 0.15f * std::sin(kTau * 0.29f * t) + 0.1f * std::sin(kTau * 0.83f * t + 2);
        out[i] = (roar(n) * 1.2f + spray(n) * 0.25f + churn(n) * 1.6f) * swell;
    }
    return makeLoop(out, overlap);
}

Buf wheelCreak() {
    // A water wheel turning on a dry axle: four slow wooden groans a turn (stick-slip ringing low
    // wooden resonances) and the slap of each paddle entering the race. One turn, 8 s. Loops.
    const float len = 8.0f, overlap = 0.5f;
    Rng r(301);
    Biquad a = Biquad::bandpass(380, 8), b = Biquad::bandpass(910, 10), c = Biquad::bandpass(1750, 12);
    Buf out(samples(len + overlap));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        float local = std::fmod(t, 2.0f);
        // In each 2 s period the groan swells and dies over 1.3 s, then rests for 0.7 s. The
        // period divides the 8 s loop exactly, so the extra 0.5 s folded over the start holds the
        // same part of a groan.
        float groan = local < 1.3f ? std::sin(kPi * local / 1.3f) : 0;
        float rate = 22 + 14 * std::sin(kTau * 0.9f * t) + 5 * r.bi();
        phase += rate / kRate;
        float src = 0;
        // The groan's level scales the impulse, not the output, so the wood's ringing dies away
        // naturally when the pulses stop.
        if (phase >= 1) { phase -= 1; src = (0.6f + 0.4f * r.uni()) * groan; }
        out[i] = a(src) + 0.8f * b(src) + 0.35f * c(src);
    }
    for (int k = 0; k < 8; ++k) {
        Buf slap = filtered(noise(0.3f, 310 + uint32_t(k)), Biquad::bandpass(1100, 1.2f));
        for (std::size_t i = 0; i < slap.size(); ++i) slap[i] *= attackDecay(float(i) / kRate, 0.01f, 0.07f);
        // The slaps start at 0.6 s and then every second; the last ends at 7.9 s. All of them miss
        // the blended half second at either end.
        mix(out, slap, 0.6f + 1.0f * k, 0.5f);
    }
    return makeLoop(out, overlap);
}

Buf clockChime() {
    // A long-case clock striking three: each stroke a bell's inharmonic partials, the low hum ringing
    // longest, over the whirr of the striking train before the first stroke.
    const float len = 5.5f;
    Buf out(samples(len));
    const float base = 520;
    // Times base, these give partials from 260 to about 1565 Hz. Each has the decay time at the
    // same index in taus, and the loop below counts 7, so the three must change together.
    const float ratios[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.52f, 3.01f};
    const float taus[] = {2.2f, 1.5f, 1.1f, 0.9f, 0.7f, 0.45f, 0.3f};
    Buf whirr = filtered(noise(0.35f, 321), Biquad::bandpass(2300, 2));
    for (std::size_t i = 0; i < whirr.size(); ++i) whirr[i] *= 0.3f * std::sin(kPi * float(i) / float(whirr.size()));
    mix(out, whirr, 0, 0.6f);
    for (int k = 0; k < 3; ++k) {
        float at = 0.4f + 1.45f * k;
        // The strokes fall at 0.4, 1.85 and 3.3 s, and each tone lasts to the end of the buffer.
        // The last hum is still at about 0.37 of its level there (2.2 s with tau 2.2), so the
        // final fade has to close it.
        for (int p = 0; p < 7; ++p) mix(out, tone(len - at, base * ratios[p], taus[p], 0.001f), at, p == 0 ? 0.35f : 0.25f);
        mix(out, click(0.004f, 3200, 330 + uint32_t(k)), at, 0.4f);
    }
    out.resize(samples(len));
    fadeEdges(out, 0, 0.3f);
    return out;
}

// One output file: name is its stem and the line printed by --list, peak goes to normalize, and
// make renders the sound from the beginning on each call.
struct Sound {
    const char* name;
    float peak;   // loudness relative to full scale
    std::function<Buf()> make;
};

// Built on the first call and shared by both modes of main, so an entry added here is both listed
// and written. Sounds with parameters are wrapped in lambdas because make takes none.
const std::vector<Sound>& catalogue() {
    static const std::vector<Sound> list = {
        {"door_creak", 0.7f, doorCreak},
        {"door_slam", 0.9f, doorSlam},
        {"door_locked", 0.7f, doorLocked},
        {"footstep_1", 0.5f, [] { return footstep(1); }},
        {"footstep_2", 0.5f, [] { return footstep(2); }},
        {"footstep_3", 0.5f, [] { return footstep(3); }},
        {"footstep_4", 0.5f, [] { return footstep(4); }},
        {"heartbeat", 0.8f, heartbeat},
        {"camera_beep", 0.5f, [] { return beep(0.12f, 2000, 2000); }},
        {"record_start", 0.6f, [] { return recordClick(true); }},
        {"record_stop", 0.6f, [] { return recordClick(false); }},
        {"battery_pickup", 0.6f, batteryPickup},
        {"page_turn", 0.6f, pageTurn},
        {"button_click", 0.6f, buttonClick},
        {"phone_ring", 0.6f, phoneRing},
        {"phone_voice", 0.7f, phoneVoice},
        {"raven_caw", 0.7f, ravenCaw},
        {"hound_growl", 0.8f, houndGrowl},
        {"hound_bark", 0.9f, houndBark},
        {"ambience_wind", 0.35f, windAmbience},
        {"ambience_house", 0.3f, houseAmbience},
        {"tape_noise", 0.25f, tapeNoise},
        {"scare_sting", 0.9f, scareSting},
        {"switch_click", 0.6f, switchClick},
        {"glass_break", 0.8f, glassBreak},
        {"thunder", 0.9f, thunder},
        {"breath_exhausted", 0.6f, breathing},
        {"hit_thud", 0.8f, hitThud},
        {"stone_grind", 0.8f, stoneGrind},
        {"bones_rattle", 0.8f, bonesRattle},
        {"whisper", 0.6f, whisper},
        {"cat_hiss", 0.7f, catHiss},
        {"toy_cymbals", 0.6f, toyCymbals},
        {"water_rush", 0.5f, waterRush},
        {"wheel_creak", 0.7f, wheelCreak},
        {"clock_chime", 0.7f, clockChime},
    };
    return list;
}

// Returns true when the file already holds these bytes or has been replaced by them. On failure it
// removes its temporary file and returns false.
bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // One byte more than needed, so that a longer old file is noticed: with 100 new bytes and
        // 150 old ones, fread returns 101 and the sizes differ.
        std::vector<uint8_t> old(bytes.size() + 1);
        std::size_t n = std::fread(old.data(), 1, old.size(), f);
        std::fclose(f);
        if (n == bytes.size() && std::equal(bytes.begin(), bytes.end(), old.begin())) return true;
    }
    // Several build folders may generate into the same place; write aside and rename into place.
    std::string tmp = path + ".tmp" + std::to_string(std::rand());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes what is still buffered, so a full disk may only show up here. It stands first
    // in the expression so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 0 on success, 1 if any file could not be written and 2 on wrong usage. The output
// directory must already exist, since fopen creates none.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Sound& s : catalogue()) std::printf("%s\n", s.name);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR | --list\n");
        return 2;
    }
    // This seeds only the suffix of the temporary file names; the sounds draw from Rng and stay
    // repeatable. The address is mixed in so that runs started within the same second can still
    // differ.
    std::srand(unsigned(std::time(nullptr)) ^ unsigned(reinterpret_cast<uintptr_t>(&argc)));
    const std::string dir = argv[1];
    int failures = 0;
    for (const Sound& s : catalogue()) {
        Buf b = s.make();
        normalize(b, s.peak);
        std::vector<int16_t> pcm(b.size());
        // The clamp keeps the product within int16_t even if rounding in normalize lands slightly
        // above 1. A peak of 0.7 becomes 22937, and full scale is 32767 in both directions.
        for (std::size_t i = 0; i < b.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767));
        const std::string path = dir + "/" + s.name + ".wav";
        if (!writeIfChanged(path, nr::encodeWav16(pcm, 1, kRate))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            // A failed file does not stop the run; the remaining sounds are still written and the
            // exit code reports the failure.
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
