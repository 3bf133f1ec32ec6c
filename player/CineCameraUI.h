#pragma once
// The camera overlay: battery gauge, battery counter, recording timer and the record button with
// its caption. A plain record held by the camera; its widgets come from the camera's scene data
// (fields "gui.batteryIcon" ...), and its handlers follow the camera's events.
#include <string>

#include "engine/ui/Widgets.h"

namespace nr {

class CineCamera;

class CineCameraUI {
public:
    Ref<UISprite> batteryIcon;
    Ref<UILabel> batteryCounter;
    Ref<UILabel> timerText;
    Ref<UILabel> recordText;
    Ref<UIButton> recordButton;

    static constexpr const char* start = "Start record";
    static constexpr const char* stop = "";

    void Init(CineCamera& camera);
    bool isActive() const { return isActive_; }

    // Handlers (the camera's events and the record button).
    void UpdateBatteryCount(int count);
    void UpdateBatterySprite(float percent);
    void ChangeRecordState();
    void Reset();
    void UpdateTimerText(float time);
    void SetActive(bool enable);

    // "HH:MM:SS" of a recorded time; the hours are those within the day (a full day reads 00:00:00).
    static std::string timerTextOf(float seconds);

private:
    void setCaption(const char* text);
    bool isActive_ = false;
};

}  // namespace nr
