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
    // The record button's state at a glance, each optional: `liveLook` while a recording can
    // start (a red dot), `emptyLook` with no battery (a dim dot), `stopLook` while recording (a
    // stop square with its caption); `noBattery` is the message a press with no battery shows.
    ObjectRef liveLook, emptyLook, stopLook, noBattery;

    static constexpr const char* start = "Start record";
    static constexpr const char* stop = "";
    static constexpr const char* startRu = "Начать запись";  // the caption in a Russian game

    void Init(CineCamera& camera);
    bool isActive() const { return isActive_; }

    // Handlers (the camera's events and the record button).
    void UpdateBatteryCount(int count);
    void UpdateBatterySprite(float percent);
    void ChangeRecordState();
    void Reset();
    void UpdateTimerText(float time);
    void SetActive(bool enable);
    // Shows the look of the camera's state: live, empty or recording.
    void RefreshLook();

    // "HH:MM:SS" of a recorded time; the hours are those within the day (a full day reads 00:00:00).
    static std::string timerTextOf(float seconds);

private:
    void setCaption(const char* text);
    bool isActive_ = false;
    CineCamera* camera_ = nullptr;  // the record lives inside its camera, so it never outlives it
};

}  // namespace nr
