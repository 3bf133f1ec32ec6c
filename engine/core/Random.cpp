/*
 * Expands one seed into four state words that next() steps; the float and integer helpers shape
 * its output, so an added draw shifts every later one.
 */
#include "engine/core/Random.h"

namespace nr {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Random::setSeed(uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t Random::next() {  // xoshiro256**
    uint64_t r = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t; s_[3] = rotl(s_[3], 45);
    return r;
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 itself reachable.
float Random::value() { return float(next() >> 40) / float((1ull << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    // An empty range returns without a draw, leaving the stream where it was.
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo));
}

Random& random() {
    static Random r;
    return r;
}

}  // namespace nr
