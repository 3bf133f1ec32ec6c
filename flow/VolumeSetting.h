#pragma once
// One of the player's volume settings (`which`: "master", "effects" or "ambience") with its two
// buttons: Louder and Quieter step it by a tenth, store it at once and apply it to every sound
// that plays; `valueLabel` shows the current step as a percentage ("70 %").
#include <string>

#include "game/GameBehaviour.h"
#include "engine/ui/Widgets.h"

namespace nr {

class VolumeSetting : public GameBehaviour {
    NR_TYPE(VolumeSetting)
public:
    std::string which = "master";
    Ref<UILabel> valueLabel;

    void onStart() override;
    void Louder();
    void Quieter();
    void Refresh() { showValue(); }  // another control changed the setting
    float volume() const;

private:
    void step(int tenths);
    void showValue();
};

}  // namespace nr
