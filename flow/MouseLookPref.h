#pragma once
// The touch look control's sensitivity: applied from "Sen" as the scene starts, and chosen by the
// three sensitivity buttons (operations Low, Medium, Hight).
#include "game/GameBehaviour.h"
#include "flow/SensitivityTable.h"

namespace nr {

class MouseLookPref : public GameBehaviour {
    NR_TYPE(MouseLookPref)
public:
    ObjectRef Player;  // carries the touch look control of the controller kit
    void onStart() override;
    void Low();
    void Medium();
    void Hight();
    // What was last applied, for the inspector and scenarios.
    float horizontal() const { return horizontal_; }
    float vertical() const { return vertical_; }
private:
    void apply(const SensitivityRow& row);
    float horizontal_ = 0;
    float vertical_ = 0;
};

}  // namespace nr
