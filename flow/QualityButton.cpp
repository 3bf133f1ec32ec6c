#include "flow/QualityButton.h"

#include "engine/core/Engine.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(QualityButton, "QualityLooks", NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(OnClick))

void QualityButton::onTap() {
    if (!MenuButton::pressedByWidget(object())) OnClick();
}

void QualityButton::OnClick() {
    const QualityRow* row = qualityRow(seting());
    playButtonSound(Sound, touchSound);
    engine().setQuality(row->engineLevel);
    prefs().setInt("seting", row->seting);
    selectLook(row->button);
}

}  // namespace nr
