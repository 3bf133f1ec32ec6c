#pragma once
// RIFF/WAVE reading. Sound files come from the data folder, which a modder can fill with anything, so
// the parser treats every byte as hostile: sizes are checked against what is really there, nothing
// is allocated beyond the file's own size, and a bad file gives a reason instead of a crash.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nr {

// Decoded PCM, always 16-bit signed, interleaved when stereo.
struct PcmData {
    int channels = 0;
    int sampleRate = 0;
    int sourceBits = 0;              // 8 or 16, as stored in the file
    std::vector<int16_t> samples;    // frames * channels values
    bool truncated = false;          // the data chunk claimed more bytes than the file holds

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    float lengthSeconds() const { return sampleRate > 0 ? float(double(frames()) / sampleRate) : 0.0f; }
};

struct WavLimits {
    std::size_t maxFileBytes = 64u << 20;   // larger files are refused before reading
    int maxSampleRate = 192000;
    int minSampleRate = 1000;
};

// Parses a complete WAV image. Returns false and fills `error` on anything it cannot play.
bool parseWav(std::span<const uint8_t> bytes, PcmData& out, std::string& error, const WavLimits& limits = {});

// Reads and parses a file; the error names the file.
bool loadWavFile(const std::string& path, PcmData& out, std::string& error, const WavLimits& limits = {});

// Writes 16-bit PCM (used by the sound generator and by tests that need fixture files).
std::vector<uint8_t> encodeWav16(std::span<const int16_t> samples, int channels, int sampleRate);

}  // namespace nr
