#pragma once
// The Medium quality button.
#include "flow/QualityButton.h"

namespace nr {

class Medium : public QualityButton {
    NR_TYPE(Medium)
protected:
    int seting() const override { return 3; }
};

}  // namespace nr
