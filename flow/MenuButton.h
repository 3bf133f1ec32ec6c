#pragma once
// The base of every menu button: a scene object with a collider or a widget button. The press is
// the operation "OnClick". A collider tap runs it; on an object that carries a UIButton the
// widget's onClick binding runs it instead (a mouse click and a scripted tap both reach the
// widget), so one tap never presses twice.
#include "game/GameBehaviour.h"

namespace nr {

class MenuButton : public GameBehaviour {
    NR_TYPE(MenuButton)
public:
    void onTap() override;
    virtual void OnClick() = 0;
    // True when the object carries a widget button, whose binding is then the one way in.
    static bool pressedByWidget(const Object& o);
};

}  // namespace nr
