/*
 * Turns RIFF/WAVE bytes into 16-bit samples and writes such samples back out as a WAV image. The
 * parser walks the chunks in file order, remembers the format chunk, and finishes at the first
 * data chunk, which it judges by that format. The file loader checks the size, reads the bytes and
 * hands them to the parser, putting the path in front of its error. Multi-byte values go through
 * the small little-endian helpers, so the result does not depend on the machine's byte order.
 */
#include "engine/audio/Wav.h"

#include "engine/core/Format.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace nr {

namespace {

// Each byte is widened to unsigned before its shift, since a high byte shifted by 24 as an int
// would reach the sign bit. Bytes 44 AC 00 00 (hex) read as 44100.
uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void wr32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i))); }
void wr16(std::vector<uint8_t>& v, uint16_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool parseWav(std::span<const uint8_t> b, PcmData& out, std::string& error, const WavLimits& limits) {
    out = PcmData{};
    const std::size_t n = b.size();
    if (n > limits.maxFileBytes) {
        error = concat("file is ", n, " bytes, more than the ", limits.maxFileBytes, " a sound may have");
        return false;
    }
    // The length test comes first so that both compares stay within the buffer.
    if (n < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    // Chunks are walked with 64-bit offsets so that a size near 4 GiB cannot wrap around.
    uint64_t pos = 12;
    // A whole 8-byte chunk header must be present. This also keeps body at or below n, so the
    // unsigned subtraction for avail cannot wrap.
    while (pos + 8 <= n) {
        const uint8_t* h = b.data() + pos;
        const uint64_t size = rd32(h + 4);
        const uint64_t body = pos + 8;
        const uint64_t avail = n - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            // The claimed size and the bytes really there are both checked, because the fields
            // below are read up to offset 16.
            if (size < 16 || avail < 16) {
                error = "format chunk is too short";
                return false;
            }
            const uint8_t* f = b.data() + body;
            format = rd16(f);
            channels = rd16(f + 2);
            rate = rd32(f + 4);
            blockAlign = rd16(f + 12);
            bits = rd16(f + 14);
            // An extensible chunk too short for its sub-format keeps the extensible code and is
            // refused when the data chunk arrives.
            if (format == kFormatExtensible && size >= 40 && avail >= 40) {
                // The sub-format GUID starts with the plain format code.
                format = rd16(f + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFmt) {
                error = "data chunk comes before the format chunk";
                return false;
            }
            if (format != kFormatPcm) {
                error = concat("sample format ", format, " is not plain PCM");
                return false;
            }
            if (channels != 1 && channels != 2) {
                error = concat(channels, " channels; only mono and stereo play");
                return false;
            }
            if (bits != 8 && bits != 16) {
                error = concat(bits, " bits a sample; only 8 and 16 play");
                return false;
            }
            if (rate < uint32_t(limits.minSampleRate) || rate > uint32_t(limits.maxSampleRate)) {
                error = concat("sample rate ", rate, " Hz is out of range");
                return false;
            }
            // Channels and bits have been checked by now, so this is 1, 2 or 4 and can be divided
            // by. A block alignment of 0 is let through, and the computed size is used instead.
            const uint32_t frameBytes = channels * (bits / 8u);
            if (blockAlign != 0 && blockAlign != frameBytes) {
                error = concat("block alignment ", blockAlign, " does not match ", channels, " channels of ", bits, " bits");
                return false;
            }
            uint64_t bytes = size;
            if (bytes > avail) {
                bytes = avail;
                out.truncated = true;
            }
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames, or 4
            // samples.
            const uint64_t frames = bytes / frameBytes;
            out.channels = channels;
            out.sampleRate = int(rate);
            out.sourceBits = bits;
            out.samples.resize(std::size_t(frames * channels));  // bounded by the file's size
            const uint8_t* d = b.data() + body;
            if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128
                // becomes 0 and 255 becomes 32512.
                for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t((int(d[i]) - 128) << 8);
            } else {
                for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(rd16(d + 2 * i));
            }
            if (frames == 0) {
                error = "data chunk holds no samples";
                return false;
            }
            return true;
        }
        // A 5-byte chunk is followed by one pad byte, so the next header is 14 bytes after this
        // one. A size reaching past the end just ends the loop.
        pos = body + size + (size & 1);  // chunks are padded to even length
    }
    error = haveFmt ? "no data chunk" : "no format chunk";
    return false;
}

bool loadWavFile(const std::string& path, PcmData& out, std::string& error, const WavLimits& limits) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = concat(path, ": cannot open");
        return false;
    }
    std::vector<uint8_t> bytes;
    bool tooBig = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long len = std::ftell(f);
        // If the length cannot be told, the buffer stays empty and the parser then refuses it as
        // not a WAV file.
        if (len < 0 || std::size_t(len) > limits.maxFileBytes) tooBig = len >= 0;
        else bytes.resize(std::size_t(len));
        std::fseek(f, 0, SEEK_SET);
    }
    std::size_t got = tooBig ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (tooBig) {
        error = concat(path, ": larger than ", limits.maxFileBytes, " bytes");
        return false;
    }
    // A read that came up short leaves zeroes at the end of the buffer; they are cut off so they
    // are not taken for file content.
    bytes.resize(got);
    std::string why;
    if (!parseWav(bytes, out, why, limits)) {
        error = concat(path, ": ", why);
        return false;
    }
    return true;
}

// The header takes 44 bytes, and the RIFF size leaves out its own first 8, hence 36 plus the data.
// 100 mono samples give 200 data bytes, a RIFF size of 236 and 244 bytes in all. The data size is
// even, so no pad byte is needed.
std::vector<uint8_t> encodeWav16(std::span<const int16_t> samples, int channels, int sampleRate) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    v.reserve(44 + dataBytes);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    wr32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    wr32(v, 16);
    wr16(v, kFormatPcm);
    wr16(v, uint16_t(channels));
    wr32(v, uint32_t(sampleRate));
    wr32(v, uint32_t(sampleRate * channels * 2));
    wr16(v, uint16_t(channels * 2));
    wr16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    wr32(v, dataBytes);
    for (int16_t s : samples) wr16(v, uint16_t(s));
    return v;
}

}  // namespace nr
