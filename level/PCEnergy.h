#pragma once
// The computer that asks for a data disk. Its stage (0, 1, 2) is shared by every computer of the
// scene and by the disk pickup: the stage lives with the scene, so a reload starts again at 0,
// and each computer resets it as it starts (the last one to start wins).
#include "level/LevelBehaviour.h"

namespace nr {

struct ComputerQuestStage {
    int mainDialog = 0;
};

class PCEnergy : public LevelBehaviour {
    NR_TYPE(PCEnergy)
public:
    ObjectRef DiskLogo;
    ObjectRef DiskLogoEND;
    ObjectRef PCColider;
    ObjectRef DiskColider;
    ObjectRef Dialog1START;
    ObjectRef Dialog1STOP;
    ObjectRef Dialog1Disk;
    ObjectRef ZametkaRU;
    ObjectRef ZametkaENG;
    ObjectRef ZametkaRU1;
    ObjectRef ZametkaENG1;
    ObjectRef RasRU;
    ObjectRef RasENG;

    void onStart() override;
    void PC01();
    Sequence PC02();
    Sequence PC03();
    Sequence SMS();

    int stage() const;
    static int& stageOf(Scene& scene);
};

}  // namespace nr
