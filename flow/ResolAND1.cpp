#include "flow/ResolAND1.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace nr {

NR_REGISTER(ResolAND1, "GameBehaviour")

// Single-precision product, rounded to the nearest integer with halves to the even neighbour
// (lrint in the default rounding mode). Never below one pixel.
static int scaled(int size, float factor) {
    return std::max(1, int(std::lrint(float(size) * factor)));
}

ResolutionChoice ResolAND1::choose(int w, int h) {
    if (w == 3168 && h == 1440) return {2376, 1080, "[ResolAND1] Special 75%: {}x{} → {}x{}"};
    if (w == 1280 && h == 720) return {1024, 576, "[ResolAND1] Special 80%: {}x{} → {}x{}"};
    static constexpr int k1440[] = {3040, 2960, 2880};
    static constexpr int k1080[] = {2400, 2340, 2220, 2160, 1920};
    bool seventy = (h == 1440 && std::find(std::begin(k1440), std::end(k1440), w) != std::end(k1440)) ||
                   (h == 1080 && std::find(std::begin(k1080), std::end(k1080), w) != std::end(k1080));
    if (seventy) return {scaled(w, 0.7f), scaled(h, 0.7f), "[ResolAND1] Special 70%: {}x{} → {}x{}"};
    // Every other size, portrait ones included: 85 %, the factor the log line names (see
    // docs/decisions.md, "Resolution chooser fallback").
    return {scaled(w, 0.85f), scaled(h, 0.85f), "[ResolAND1] Fallback 85%: {}x{} → {}x{}"};
}

void ResolAND1::onStart() {
    const RenderSettings& r = engine().render();
    const int w = r.displayWidth, h = r.displayHeight;
    log().info("[ResolAND1] Current resolution: {}x{}", w, h);
    ResolutionChoice c = choose(w, h);
    engine().setResolution(c.width, c.height, true);
    log().info(c.label, w, h, c.width, c.height);
}

}  // namespace nr
