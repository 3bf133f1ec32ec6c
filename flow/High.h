#pragma once
// The High quality button.
#include "flow/QualityButton.h"

namespace nr {

class High : public QualityButton {
    NR_TYPE(High)
protected:
    int seting() const override { return 2; }
};

}  // namespace nr
