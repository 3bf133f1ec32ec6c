#pragma once
// The Low quality button.
#include "flow/QualityButton.h"

namespace nr {

class Low : public QualityButton {
    NR_TYPE(Low)
protected:
    int seting() const override { return 4; }
};

}  // namespace nr
