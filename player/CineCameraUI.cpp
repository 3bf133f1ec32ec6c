#include "player/CineCameraUI.h"

#include "game/SaveKeys.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Prefs.h"
#include "player/CineCamera.h"

namespace nr {

void CineCameraUI::Init(CineCamera& camera) {
    camera_ = &camera;
    if (UIButton* b = recordButton.get()) {
        // Bound by name to the camera, so the button keeps working however the scene is copied.
        Binding bind;
        bind.target = ObjectRef(&camera.object());
        bind.op = "ChangeRecordState";
        b->onClick.push_back(bind);
    }
    setCaption(start);
    UpdateBatteryCount(camera.BatteryCount());
    SetActive(false);
    camera.OnBatteryCountUpdate.push_back([this](int n) { UpdateBatteryCount(n); });
    camera.OnBatteryEnergyUpdate.push_back([this](float p) { UpdateBatterySprite(p); });
    camera.OnStopCameraRecord.push_back([this] { Reset(); });
    camera.OnCameraTimeUpdate.push_back([this](float t) { UpdateTimerText(t); });
}

void CineCameraUI::UpdateBatteryCount(int count) {
    if (UILabel* l = batteryCounter.get()) l->text = " " + std::to_string(count);
    RefreshLook();
}

void CineCameraUI::RefreshLook() {
    const bool recording = camera_ && camera_->isActive;
    const bool charged = camera_ && camera_->BatteryCount() > 0;
    if (liveLook) liveLook->setActive(!recording && charged);
    if (emptyLook) emptyLook->setActive(!recording && !charged);
    if (stopLook) stopLook->setActive(recording);
    // With looks of its own the caption belongs to the live look: the empty and the recording
    // looks carry their own words.
    if (liveLook && recordText) recordText->object().setActive(!recording && charged);
}

void CineCameraUI::SetActive(bool enable) {
    if (batteryIcon) batteryIcon->object().setActive(enable);
    if (batteryCounter) batteryCounter->object().setActive(enable);
    if (timerText) timerText->object().setActive(enable);
    isActive_ = enable;
}

void CineCameraUI::UpdateBatterySprite(float percent) {
    if (UISprite* s = batteryIcon.get()) s->fillAmount = percent * 0.01f;
}

void CineCameraUI::ChangeRecordState() {
    CineCamera* camera = CineCamera::Instance();
    if (!camera) return;
    if (camera->CanRecord()) {
        if (!isActive_) SetActive(true);
        camera->StartRecord();
        // A head battery with no charge left ends the recording inside StartRecord; the caption
        // must then keep inviting a new recording rather than go blank.
        if (camera->isActive) setCaption(stop);
    } else {
        // A press that cannot record says why, instead of doing nothing without a word.
        if (!camera->isActive && camera->BatteryCount() == 0) camera->ShowNoBattery();
        camera->StopRecord();
        setCaption(start);
    }
    RefreshLook();
}

void CineCameraUI::Reset() {
    setCaption(start);
    if (isActive_) SetActive(false);
    RefreshLook();
}

void CineCameraUI::UpdateTimerText(float time) {
    if (UILabel* l = timerText.get()) l->text = timerTextOf(time);
}

std::string CineCameraUI::timerTextOf(float seconds) {
    // Whole milliseconds first, as a time span holds them; then the clock fields of the day.
    double s = std::isfinite(seconds) ? double(seconds) : 0.0;
    long long ms = std::llround(std::fabs(s) * 1000.0);
    long long totalSeconds = ms / 1000;
    int h = int((totalSeconds / 3600) % 24), m = int((totalSeconds / 60) % 60), sec = int(totalSeconds % 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d:%02d:%02d", s < 0 && ms >= 1000 ? "-" : "", h, m, sec);
    return buf;
}

void CineCameraUI::setCaption(const char* text) {
    // The caption follows the game's language; "NewLeng" 1 is Russian.
    if (text == start && Engine::current().prefs().getInt(save::Language) == 1) text = startRu;
    if (UILabel* l = recordText.get()) l->text = text;
}

}  // namespace nr
