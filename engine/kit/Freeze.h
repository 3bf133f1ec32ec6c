#pragma once
// Freeze and unfreeze objects: levels show them to take the player's control away for a film and
// to give it back. Showing a Freeze object freezes the player; hiding it again, or showing an
// Unfreeze object, releases it. The last of these events wins, so a film that shows its freeze
// object, then its unfreeze object, leaves the player free though the freeze object stays shown.
#include "engine/scene/Behaviour.h"

namespace nr {

class Scene;
class FirstPersonController;

// The player: the object tagged "Player", the shown one first, else the first hidden one.
Object* findPlayer(const Scene& scene);

class Freeze : public Behaviour {
    NR_TYPE(Freeze)
public:
    ObjectRef player;  // unset: the scene's player
    void onEnable() override;
    void onDisable() override;

protected:
    FirstPersonController* controller() const;
};

class Unfreeze : public Freeze {
    NR_TYPE(Unfreeze)
public:
    void onEnable() override;
    void onDisable() override {}
};

}  // namespace nr
