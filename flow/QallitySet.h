#pragma once
// Restores the quality buttons' looks from the stored choice as the scene starts; it does not touch
// the engine quality level.
#include "flow/QualityLooks.h"

namespace nr {

class QallitySet : public QualityLooks {
    NR_TYPE(QallitySet)
public:
    void onStart() override;
};

}  // namespace nr
