#pragma once
// A quality button of the menu: its sound, the engine quality level, the stored choice, then the
// four buttons' looks. Ultra, High, Medium and Low differ only in their row of the quality table.
#include "engine/audio/AudioSource.h"
#include "flow/MenuButton.h"
#include "flow/QualityLooks.h"

namespace nr {

class QualityButton : public QualityLooks {
    NR_TYPE(QualityButton)
public:
    AssetRef<AudioClip> touchSound;
    Ref<AudioSource> Sound;
    void onTap() override;
    virtual void OnClick();
protected:
    virtual int seting() const = 0;
};

}  // namespace nr
