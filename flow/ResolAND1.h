#pragma once
// Lowers the rendering resolution of big phone displays as its scene opens.
#include "game/GameBehaviour.h"

namespace nr {

struct ResolutionChoice {
    int width, height;
    const char* label;  // log line with {0}x{1} -> {2}x{3}
};

class ResolAND1 : public GameBehaviour {
    NR_TYPE(ResolAND1)
public:
    void onStart() override;
    // The target for a display of w x h.
    static ResolutionChoice choose(int w, int h);
};

}  // namespace nr
