#include "flow/QualityButton.h"

#include "game/SaveKeys.h"

#include "engine/Engine.h"

namespace nr {

NR_REGISTER(QualityButton, "QualityLooks", NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(OnClick))

void QualityButton::onTap() {
    if (!MenuButton::pressedByWidget(object())) OnClick();
}

void QualityButton::OnClick() {
    const QualityRow* row = qualityRow(seting());
    // The twin that keeps the other language's looks in step has no sound: one press, one click.
    if (Sound.isAssigned()) playSound(Sound, touchSound, 1);
    engine().setQuality(row->engineLevel);
    prefs().setInt(save::Quality, row->seting);
    selectLook(row->button);
}

}  // namespace nr
