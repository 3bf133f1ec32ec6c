#pragma once
// An opening film that hands over to the player after 19 s and clears the screen at 20 s.
// StartLevel6 does the same and shows `Up` 5 s after the clearing.
#include "level/LevelBehaviour.h"

namespace nr {

class StarLevel : public LevelBehaviour {
    NR_TYPE(StarLevel)
public:
    ObjectRef CamIntro;
    ObjectRef Player;
    ObjectRef NGUI;
    ObjectRef Max;

    void onStart() override;
    Sequence intro();

protected:
    virtual void afterIntro() {}
};

class StartLevel6 : public StarLevel {
    NR_TYPE(StartLevel6)
public:
    ObjectRef Up;

    Sequence Lite();

protected:
    void afterIntro() override;
};

}  // namespace nr
