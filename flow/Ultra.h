#pragma once
// The Ultra quality button.
#include "flow/QualityButton.h"

namespace nr {

class Ultra : public QualityButton {
    NR_TYPE(Ultra)
protected:
    int seting() const override { return 1; }
};

}  // namespace nr
