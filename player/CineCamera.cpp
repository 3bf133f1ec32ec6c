/*
 * Holds a queue of batteries and records by draining the head battery by each frame's time.
 * StartRecord launches the Record sequence, which ends through StopRecord or by itself when the
 * queue runs out; both ways call the stop listeners. Changes go out through callback lists, which
 * the overlay joins in onStart. Load and Save carry the battery count, the head's charge and the
 * recorded time through the preferences.
 */
#include "player/CineCamera.h"

#include "game/SaveKeys.h"

#include "engine/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Registry.h"
#include "engine/render/RenderComponents.h"

namespace nr {

namespace {
// The overlay's widgets live in the camera's own record; scene data reaches them as "gui.<name>".
template <class M, M CineCameraUI::*P>
FieldInfo guiField(const char* name) {
    // Filled in by hand because the widget is a member of gui, not of the camera: access casts the
    // component to CineCamera and returns the address of the member inside its gui.
    FieldInfo f;
    f.name = name;
    f.kind = reg::FieldTraits<M>::kind;
    f.refType = reg::refTypeOf<M>();
    f.access = [](Component* c) -> void* { return &(static_cast<CineCamera*>(c)->gui.*P); };
    return f;
}
}  // namespace

// The registered camera of the run: the first one made; it reads as none once it is destroyed.
struct RegisteredVideoCamera {
    NR_SHARED(RegisteredVideoCamera, "videoCamera")
    Handle camera;
};
NR_REGISTER_SHARED(RegisteredVideoCamera)

static Handle& registered() { return Engine::current().shared<RegisteredVideoCamera>().camera; }

NR_REGISTER(CineCamera, "GameBehaviour",
    (guiField<Ref<UISprite>, &CineCameraUI::batteryIcon>("gui.batteryIcon")),
    (guiField<Ref<UILabel>, &CineCameraUI::batteryCounter>("gui.batteryCounter")),
    (guiField<Ref<UILabel>, &CineCameraUI::timerText>("gui.timerText")),
    (guiField<Ref<UILabel>, &CineCameraUI::recordText>("gui.recordText")),
    (guiField<Ref<UIButton>, &CineCameraUI::recordButton>("gui.recordButton")),
    (guiField<ObjectRef, &CineCameraUI::liveLook>("gui.liveLook")),
    (guiField<ObjectRef, &CineCameraUI::emptyLook>("gui.emptyLook")),
    (guiField<ObjectRef, &CineCameraUI::stopLook>("gui.stopLook")),
    (guiField<ObjectRef, &CineCameraUI::noBattery>("gui.noBattery")),
    NR_FIELD(PlayerCamera), NR_FIELD(OBJCamera1), NR_FIELD(OBJCamera2), NR_FIELD(OBJCamera3),
    NR_FIELD(CameraON), NR_FIELD(CameraOFF), NR_FIELD(PointL), NR_FIELD(enable), NR_FIELD(disable),
    NR_PROP("BatteryCount", BatteryCount), NR_PROP("CanRecord", CanRecord), NR_PROP("isActive", recording),
    NR_PROP("time", recordedTime), NR_PROP("charge", headCharge),
    NR_OP(StartRecord), NR_OP(StopRecord), NR_OP(Save), NR_OP(ClearSave), NR_OP(ChangeRecordState))

CineCamera* CineCamera::Instance() {
    auto* c = static_cast<Component*>(HandleTable::lookup(registered()));
    // The second test covers a camera already marked destroyed whose handle still resolves.
    return c && !c->isDestroyed() ? static_cast<CineCamera*>(c) : nullptr;
}

CineCamera* CineCamera::findIn(const Scene& scene) {
    // The registered camera may belong to another scene, so its scene is compared before it is
    // accepted.
    if (CineCamera* c = Instance(); c && &c->object().scene() == &scene) return c;
    CineCamera* found = nullptr;
    scene.forEachObject([&](Object& o) {
        if (!found) found = o.get<CineCamera>();
    });
    return found;
}

void CineCamera::awake() {
    // A later camera does not displace one that is still alive.
    if (!Instance()) registered() = handle();
}

void CineCamera::onDestroy() {
    // Only the registered camera empties the slot; another one going away must not unregister it.
    if (Instance() == this) registered() = {};
}

void CineCamera::onStart() {
    // Load must come before gui.Init: it replaces the queue without calling tellCount, and Init
    // reads the count for the overlay's counter.
    Load();
    m_source = Ref<AudioSource>(object().get<AudioSource>());
    gui.Init(*this);
}

void CineCamera::Load() {
    Prefs& p = prefs();
    if (p.has(save::BatteryCount)) {
        int n = p.getInt(save::BatteryCount);
        // A stored count of 0 leaves the queue as it is, so batteries handed over before this
        // point are kept.
        if (n > 0) {
            // A stored count is what the player carries: it replaces whatever the scene handed over.
            std::deque<std::shared_ptr<Battery>> loaded;
            // Only the head's charge is stored; the others come back full. A count of 3 with a
            // charge of 50 gives 50, 200, 200. The upper bound limits what a huge stored count can
            // create.
            for (int i = 0; i < n && i < 100000; ++i) loaded.push_back(std::make_shared<Battery>());
            loaded.front()->setEnergy(p.getFloat(save::BatteryCharge));
            batteryHolder = std::move(loaded);
        }
    }
    if (p.has(save::CameraTime)) time = p.getFloat(save::CameraTime);
}

void CineCamera::Save() {
    Prefs& p = prefs();
    p.setFloat(save::CameraTime, time);
    p.setInt(save::BatteryCount, BatteryCount());
    // With no battery the stored charge keeps its old value, which does no harm: Load does not
    // read it when the count is 0.
    if (BatteryCount() > 0) p.setFloat(save::BatteryCharge, batteryHolder.front()->Energy());
    p.save();
}

void CineCamera::ClearSave() {
    Prefs& p = prefs();
    // Only the stored values go; the queue and the time in memory stay, and a later Save writes
    // them again.
    for (const SaveKey& k : {save::BatteryCharge, save::BatteryCount, save::CameraTime})
        if (p.has(k)) p.remove(k);
    p.save();
}

void CineCamera::AddBattery(std::shared_ptr<Battery> battery) {
    if (!battery) return;
    batteryHolder.push_back(std::move(battery));
    tellCount();
}

void CineCamera::tellCount() {
    int n = BatteryCount();
    for (size_t i = 0; i < OnBatteryCountUpdate.size(); ++i) OnBatteryCountUpdate[i](n);
}

void CineCamera::StartRecord() {
    if (isActive || batteryHolder.empty()) return;
    // Set before the sequence starts, because Record can clear it within its first step. Setting
    // it afterwards would mark the camera as recording with no sequence running.
    isActive = true;
    start("Record", Record());
    // The recording may already have ended inside its first step (the only battery was empty);
    // switching the view on now would leave night vision on with nothing recording.
    if (!isActive) return;
    playOneShot(m_source, enable, 1);
    showRecording(true);
}

void CineCamera::StopRecord() {
    if (!isActive) return;
    stop("Record");
    // Cleared before showRecording, whose RefreshLook reads it to choose the button's look.
    isActive = false;
    playOneShot(m_source, disable, 1);
    showRecording(false);
    for (size_t i = 0; i < OnStopCameraRecord.size(); ++i) OnStopCameraRecord[i]();
}

// Night vision and the camera's objects while recording; bloom is dropped on the two best quality
// settings ("seting" 1, 2), where night vision over bloom washes the picture out.
void CineCamera::showRecording(bool on) {
    switchComponents<NightVision>(PlayerCamera, on);
    switchComponents<ColorGrading>(PlayerCamera, !on);
    for (ObjectRef* o : {&OBJCamera1, &OBJCamera2, &OBJCamera3, &CameraON})
        if (*o) (*o)->setActive(on);
    if (CameraOFF) CameraOFF->setActive(!on);
    if (PointL) PointL->setActive(on);
    int q = prefs().getInt(save::Quality);
    if (q == 1 || q == 2) switchComponents<BloomEffect>(PlayerCamera, !on);
    gui.RefreshLook();
}

void CineCamera::ShowNoBattery() {
    if (!gui.noBattery) return;
    // A repeated press restarts the message; otherwise the earlier run's timer would hide it
    // before the new 3 s are over.
    stop("noBattery");
    start("noBattery", noBatteryMessage());
}

Sequence CineCamera::noBatteryMessage() {
    ObjectRef message = gui.noBattery;
    if (message) message->setActive(true);
    co_await wait(3);
    // Tested again because the object may have gone during the wait.
    if (message) message->setActive(false);
}

Sequence CineCamera::Record() {
    std::shared_ptr<Battery> current = batteryHolder.empty() ? nullptr : batteryHolder.front();
    for (;;) {
        // A loop, since the next battery may be empty too. With charges 0 and 200 the first is
        // dropped, listeners hear a count of 1, and recording goes on with the second in the same
        // frame.
        while (!current || current->Energy() <= 0) {
            if (!batteryHolder.empty()) batteryHolder.pop_front();
            tellCount();
            if (batteryHolder.empty()) {
                // Cleared before the listeners run, as the overlay's Reset refreshes its look from
                // it. The sequence ends by its own co_return here, without going through
                // StopRecord.
                isActive = false;
                if (!OnStopCameraRecord.empty()) {
                    for (size_t i = 0; i < OnStopCameraRecord.size(); ++i) OnStopCameraRecord[i]();
                    showRecording(false);
                }
                playOneShot(m_source, disable, 1);
                co_return;
            }
            current = batteryHolder.front();
        }
        float dt = deltaTime();
        time += dt;
        for (size_t i = 0; i < OnCameraTimeUpdate.size(); ++i) OnCameraTimeUpdate[i](time);
        // The last frame is counted in full: with 0.01 s left and a frame of 0.03 s, time grows by
        // 0.03 and the charge falls to about -0.02. The test at the top of the loop then drops the
        // battery on the next frame.
        current->setEnergy(current->Energy() - dt);
        float percent = current->DischargePrecent();
        for (size_t i = 0; i < OnBatteryEnergyUpdate.size(); ++i) OnBatteryEnergyUpdate[i](percent);
        co_await endOfFrame();
    }
}

}  // namespace nr
