#include "player/NGUITextL1.h"

namespace nr {

NR_REGISTER(NGUITextL1, "GameBehaviour", NR_REQUIRED(Text0), NR_REQUIRED(Text1), NR_REQUIRED(Text2), NR_REQUIRED(Text3))

void NGUITextL1::onStart() { start("captions", captions()); }

// Each caption's time on screen, in order; one caption at a time.
static constexpr float kCaptionSeconds[] = {4.5f, 7, 6, 6};

Sequence NGUITextL1::captions() {
    ObjectRef texts[] = {Text0, Text1, Text2, Text3};
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && texts[i - 1]) texts[i - 1]->setActive(false);
        if (texts[i]) texts[i]->setActive(true);
        co_await wait(kCaptionSeconds[i]);
    }
    if (texts[3]) texts[3]->setActive(false);
}

}  // namespace nr
