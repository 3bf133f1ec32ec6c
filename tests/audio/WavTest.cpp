/*
 * Builds WAV files byte by byte and checks what parseWav makes of them: samples, length and
 * truncation flag for good input, and a refusal with a telling message for bad input. The helpers
 * nest like the format itself: put16, put32 and tag write raw fields, fmtChunk and dataChunk wrap
 * them into chunks, and riff joins the chunks under one header. Because chunk sizes and format
 * fields can be set to lie, a test can break one thing at a time. The last tests leave memory and
 * load files from disk, among them the game's generated sounds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "engine/audio/Wav.h"

using namespace nr;

namespace {

// WAV numbers are little-endian, so the lowest byte goes first: 8000 (0x1F40) is written as 40 1F
// 00 00.
void put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i))); }
void put16(std::vector<uint8_t>& v, uint16_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); }
// Copies exactly four characters without a terminator, so t must hold at least four; "fmt " needs
// its trailing space.
void tag(std::vector<uint8_t>& v, const char* t) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(t[i])); }

// The tests fill this by position, as in {1, 2, 11025, 8}, so reordering the fields would silently
// change every such case.
struct Fmt {
    uint16_t format = 1, channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: the right one
};

std::vector<uint8_t> fmtChunk(const Fmt& f) {
    std::vector<uint8_t> v;
    tag(v, "fmt ");
    // The six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes; a field added below has to
    // be counted here.
    put32(v, 16);
    put16(v, f.format);
    put16(v, f.channels);
    put32(v, f.rate);
    put32(v, f.rate * f.channels * f.bits / 8);
    // Block alignment is the size of one frame: 2 channels of 16 bits give 4 bytes. The "block
    // align lies" case passes 3 instead.
    put16(v, uint16_t(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8));
    put16(v, f.bits);
    return v;
}

// claimed replaces the size in the header while the payload stays as it is, which is how a cut-off
// file is imitated. No pad byte is added, so a payload of odd length has to be the last chunk.
std::vector<uint8_t> dataChunk(std::vector<uint8_t> payload, int64_t claimed = -1) {
    std::vector<uint8_t> v;
    tag(v, "data");
    put32(v, uint32_t(claimed >= 0 ? claimed : int64_t(payload.size())));
    v.insert(v.end(), payload.begin(), payload.end());
    return v;
}

std::vector<uint8_t> riff(std::initializer_list<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> v;
    tag(v, "RIFF");
    // The RIFF size counts "WAVE" and the chunks but not the 8 bytes of tag and size in front, so
    // a file without chunks says 4.
    put32(v, uint32_t(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

std::vector<uint8_t> bytes(std::size_t n, uint8_t value = 0) { return std::vector<uint8_t>(n, value); }

}  // namespace

TEST(Wav, Decodes16BitMonoWithItsLength) {
    std::vector<int16_t> s(4000);
    // Covers both signs, from -9000 up to 3999 * 7 - 9000 = 18993. The subtraction wraps in
    // std::size_t for the first samples, and the cast to 16 bits brings the negative value back.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = int16_t(i * 7 - 9000);
    auto file = encodeWav16(s, 1, 8000);
    PcmData pcm;
    std::string err;
    ASSERT_TRUE(parseWav(file, pcm, err)) << err;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, 8000);
    EXPECT_EQ(pcm.sourceBits, 16);
    EXPECT_EQ(pcm.samples, s);
    EXPECT_FLOAT_EQ(pcm.lengthSeconds(), 0.5f);
    EXPECT_FALSE(pcm.truncated);
}

TEST(Wav, Decodes8BitStereoToSigned16) {
    // 8-bit WAV is unsigned with 128 as silence.
    auto file = riff({fmtChunk({1, 2, 11025, 8}), dataChunk({128, 255, 0, 129})});
    PcmData pcm;
    std::string err;
    ASSERT_TRUE(parseWav(file, pcm, err)) << err;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.frames(), 2u);
    // Each byte becomes (v - 128) * 256: 255 gives 32512, 0 gives -32768 and 129 gives 256. The
    // four samples are two interleaved stereo frames.
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8, 1 << 8}));
    EXPECT_NEAR(pcm.lengthSeconds(), 2.0 / 11025, 1e-7);
}

TEST(Wav, SkipsUnknownChunksWithOddPadding) {
    std::vector<uint8_t> list;
    tag(list, "LIST");
    // The size leaves out the pad byte. A reader that skipped only three bytes would look for the
    // next tag one byte early and miss the data chunk.
    put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
    auto file = riff({fmtChunk({}), list, dataChunk(bytes(200))});
    PcmData pcm;
    std::string err;
    ASSERT_TRUE(parseWav(file, pcm, err)) << err;
    EXPECT_EQ(pcm.frames(), 100u);
}

TEST(Wav, TruncatedDataKeepsWhatIsThereAndSaysSo) {
    // Claims a million bytes, holds 101: 50 whole frames, the half frame is dropped.
    auto file = riff({fmtChunk({}), dataChunk(bytes(101), 1000000)});
    PcmData pcm;
    std::string err;
    ASSERT_TRUE(parseWav(file, pcm, err)) << err;
    // A short data chunk is not an error: parsing succeeds and the flag tells the caller that
    // samples are missing.
    EXPECT_TRUE(pcm.truncated);
    EXPECT_EQ(pcm.frames(), 50u);
}

TEST(Wav, RefusesBrokenAndHostileFiles) {
    std::vector<uint8_t> hugeFmt;
    tag(hugeFmt, "fmt ");
    put32(hugeFmt, 0xFFFFFFF0u);  // a chunk size near 4 GiB must not wrap the walk around
    // Each row pairs a file with part of the message it must produce, so a refusal for the wrong
    // reason fails too. In "half a frame" 3 bytes cannot fill one 4-byte stereo frame, which
    // leaves no samples. "short fmt" really holds the 8 bytes it claims, but a format chunk needs
    // 16.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"only RIFF", {'R', 'I', 'F', 'F'}, "not a RIFF/WAVE"},
        {"wrong form", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE"},
        {"no chunks", riff({}), "no format chunk"},
        {"format only", riff({fmtChunk({})}), "no data chunk"},
        {"data first", riff({dataChunk(bytes(4)), fmtChunk({})}), "before the format"},
        {"float samples", riff({fmtChunk({3, 1, 8000, 32}), dataChunk(bytes(8))}), "not plain PCM"},
        {"three channels", riff({fmtChunk({1, 3, 8000, 16}), dataChunk(bytes(12))}), "channels"},
        {"no channels", riff({fmtChunk({1, 0, 8000, 16}), dataChunk(bytes(12))}), "channels"},
        {"24 bits", riff({fmtChunk({1, 1, 8000, 24}), dataChunk(bytes(12))}), "bits"},
        {"rate 0", riff({fmtChunk({1, 1, 0, 16}), dataChunk(bytes(12))}), "sample rate"},
        {"rate absurd", riff({fmtChunk({1, 1, 4000000000u, 16}), dataChunk(bytes(12))}), "sample rate"},
        {"block align lies", riff({fmtChunk({1, 2, 8000, 16, 3}), dataChunk(bytes(12))}), "block alignment"},
        {"empty data", riff({fmtChunk({}), dataChunk({})}), "no samples"},
        {"half a frame", riff({fmtChunk({1, 2, 8000, 16}), dataChunk(bytes(3))}), "no samples"},
        {"short fmt", riff({std::vector<uint8_t>{'f', 'm', 't', ' ', 8, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0}}), "too short"},
        {"fmt past the end", riff({hugeFmt}), "too short"},
    };
    for (const Case& c : cases) {
        PcmData pcm;
        std::string err;
        EXPECT_FALSE(parseWav(c.file, pcm, err)) << c.what;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
        // A refusal must not leave half-decoded samples behind in the caller's PcmData.
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
}

TEST(Wav, RefusesFilesOverTheSizeLimit) {
    auto file = riff({fmtChunk({}), dataChunk(bytes(4000))});
    WavLimits small;
    // The file takes 12 + 24 + 8 + 4000 = 4044 bytes, well over this limit, and is otherwise
    // valid, so only the limit can refuse it.
    small.maxFileBytes = 1000;
    PcmData pcm;
    std::string err;
    EXPECT_FALSE(parseWav(file, pcm, err, small));
    EXPECT_NE(err.find("more than the 1000"), std::string::npos) << err;
}

TEST(Wav, MutatedFilesNeverCrashNorAllocateBeyondTheirSize) {
    std::vector<int16_t> s(300, 1000);
    const auto good = riff({fmtChunk({1, 2, 22050, 16}), dataChunk(bytes(600, 7))});
    // A constant seed makes a failing mutation come back on the next run.
    std::mt19937 rng(1234);
    int accepted = 0;
    for (int iter = 0; iter < 5000; ++iter) {
        auto f = good;
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 3) {
                case 0: f[rng() % f.size()] = uint8_t(rng()); break;
                // The new length runs from 0 to the current size, so this edit can empty the file.
                case 1: f.resize(rng() % (f.size() + 1)); break;
                case 2: if (f.size() > 8) put32(f, uint32_t(rng())); break;
            }
            // Leaves the edit loop, since the next edit could take rng() % f.size() with a size of
            // zero. The empty file is still parsed below.
            if (f.empty()) break;
        }
        PcmData pcm;
        std::string err;
        if (parseWav(f, pcm, err)) {
            ++accepted;
            // A 16-bit sample uses two bytes of the file, so a false size in a header must not
            // yield more samples than the bytes present.
            EXPECT_LE(pcm.samples.size() * 2, f.size());
            EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2);
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
    EXPECT_GT(accepted, 0);  // the mutations must not all be rejected at the magic number
}

TEST(Wav, LoadingAMissingFileNamesIt) {
    PcmData pcm;
    std::string err;
    EXPECT_FALSE(loadWavFile("/nonexistent/dir/x.wav", pcm, err));
    EXPECT_NE(err.find("/nonexistent/dir/x.wav"), std::string::npos);
}

TEST(Wav, EveryGeneratedGameSoundLoads) {
    // Made at build time by tools/soundgen before the test runner links.
    // The ambience loops are long on purpose (a short loop is heard repeating), so they may be bigger.
    struct Expect { const char* name; float minLen, maxLen; unsigned maxBytes = 400000; } sounds[] = {
        {"door_creak", 0.5f, 3}, {"door_slam", 0.2f, 2}, {"door_locked", 0.2f, 2}, {"footstep_1", 0.05f, 1},
        {"heartbeat", 0.5f, 2}, {"camera_beep", 0.05f, 1}, {"record_start", 0.05f, 1}, {"record_stop", 0.05f, 1},
        {"battery_pickup", 0.1f, 1}, {"page_turn", 0.1f, 1}, {"button_click", 0.01f, 0.5f}, {"phone_ring", 1, 5},
        {"phone_voice", 1, 6}, {"raven_caw", 0.2f, 2}, {"hound_growl", 0.5f, 3}, {"hound_bark", 0.1f, 1},
        {"ambience_wind", 15, 30, 1400000}, {"ambience_house", 15, 30, 1400000}, {"tape_noise", 1, 6}, {"scare_sting", 0.5f, 3},
        {"switch_click", 0.02f, 0.5f}, {"glass_break", 0.3f, 2}, {"thunder", 1, 6}, {"breath_exhausted", 0.5f, 3},
    };
    for (const Expect& e : sounds) {
        std::string path = std::string(NR_SOURCE_DIR) + "/data/sounds/" + e.name + ".wav";
        PcmData pcm;
        std::string err;
        // A missing or unreadable sound ends the whole test here, while the checks below let the
        // loop go on to the next sound.
        ASSERT_TRUE(loadWavFile(path, pcm, err)) << err;
        EXPECT_GE(pcm.lengthSeconds(), e.minLen) << e.name;
        EXPECT_LE(pcm.lengthSeconds(), e.maxLen) << e.name;
        int peak = 0;
        // Widening to int first lets -32768 become 32768, which int16_t cannot hold.
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(int(v)));
        // 3000 of 32768 is about 9 % of full scale.
        EXPECT_GT(peak, 3000) << e.name << " is (nearly) silent";
        EXPECT_LT(std::filesystem::file_size(path), e.maxBytes) << e.name << " is too big";
    }
}
