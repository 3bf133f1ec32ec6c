#pragma once
// A quality button of the menu: its sound, the engine quality level, the stored choice, then the
// four buttons' looks. Ultra, High, Medium and Low differ only in their row of the quality table.
#include <string>

#include "flow/MenuButton.h"
#include "flow/QualityLooks.h"

namespace nr {

class QualityButton : public QualityLooks {
    NR_TYPE(QualityButton)
public:
    std::string touchSound;
    ObjectRef Sound;
    void onTap() override;
    virtual void OnClick();
protected:
    virtual int seting() const = 0;
};

}  // namespace nr
