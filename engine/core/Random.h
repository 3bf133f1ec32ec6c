#pragma once
// The one random source of the game. Seeded by the engine (--seed), so a replay with the same seed
// and inputs gives the same frames.
#include <cstdint>

namespace nr {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t next();
    float value();                        // [0, 1]
    float range(float lo, float hi);      // [lo, hi]
    int range(int lo, int hiExclusive);   // [lo, hi); lo when hi <= lo
    bool chance(float p) { return value() < p; }

private:
    uint64_t s_[4];
};

Random& random();

}  // namespace nr
