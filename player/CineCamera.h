#pragma once
// The handheld video camera: a queue of batteries, the recorded time and the recording itself,
// which switches the player's view to night vision and shows the camera's objects. The first
// camera created in a scene registers itself as the scene's camera (Instance).
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "game/GameBehaviour.h"
#include "engine/scene/Scene.h"
#include "player/Battery.h"
#include "player/CineCameraUI.h"

namespace nr {

class CineCamera : public GameBehaviour {
    NR_TYPE(CineCamera)
public:
    std::deque<std::shared_ptr<Battery>> batteryHolder;  // head: the battery in use
    float time = 0;                                     // recorded seconds, across scenes
    bool isActive = false;                              // recording
    CineCameraUI gui;

    std::vector<std::function<void(int)>> OnBatteryCountUpdate;
    std::vector<std::function<void(float)>> OnCameraTimeUpdate;
    std::vector<std::function<void(float)>> OnBatteryEnergyUpdate;  // percent of the battery in use
    std::vector<std::function<void()>> OnStopCameraRecord;

    ObjectRef PlayerCamera;  // carries the night-vision, colour-grading and bloom effects
    ObjectRef OBJCamera1, OBJCamera2, OBJCamera3;
    ObjectRef CameraON;
    ObjectRef CameraOFF;
    ObjectRef PointL;
    SoundRef enable;
    SoundRef disable;

    static CineCamera* Instance();
    // The registered camera when it belongs to `scene`, else the first camera placed in it.
    static CineCamera* findIn(const Scene& scene);
    bool CanRecord() const { return !isActive && !batteryHolder.empty(); }
    int BatteryCount() const { return int(batteryHolder.size()); }

    void AddBattery(std::shared_ptr<Battery> battery);
    void StartRecord();
    void StopRecord();
    void Save();
    void ClearSave();
    void ChangeRecordState() { gui.ChangeRecordState(); }  // the record button
    // Shows the overlay's no-battery message for a few seconds.
    void ShowNoBattery();

    void awake() override;
    void onStart() override;
    void onDestroy() override;

    // Read-outs for scripts and the inspector.
    bool recording() const { return isActive; }
    float headCharge() const { return batteryHolder.empty() ? 0.0f : batteryHolder.front()->Energy(); }
    float recordedTime() const { return time; }

private:
    void Load();
    Sequence Record();
    Sequence noBatteryMessage();
    void showRecording(bool on);
    void tellCount();

    Ref<AudioSource> m_source;  // on the camera's own object
};

}  // namespace nr
