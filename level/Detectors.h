#pragma once
// Two anomaly detectors to pick up with E when looked at from within 3 units; keys 1 and 2 take
// one out or put it away. The hint is in Russian only.
#include "level/LevelBehaviour.h"

namespace nr {

class Detectors : public LevelBehaviour {
    NR_TYPE(Detectors)
public:
    ObjectRef detect2MainCam;
    ObjectRef detect3MainCam;

    void update() override;
    void onGUI() override;

    int picked2() const { return d2; }
    int picked3() const { return d3; }
    bool hint() const { return text; }
    bool in2() const { return activdetect2; }
    bool in3() const { return activdetect3; }

private:
    int d2 = 0, d3 = 0;
    bool text = false;
    bool activdetect2 = false, activdetect3 = false;
};

}  // namespace nr
