#pragma once
// An engine service that takes part in the frame (physics, navigation, animation, audio, render).
// Each registered system is made once per Engine; the frame calls it at its fixed points.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace nr {

class Engine;
class Scene;
class Object;

class System {
public:
    virtual ~System() = default;
    virtual const char* name() const = 0;
    // Lower runs first at each point.
    virtual int order() const { return 0; }

    virtual void sceneOpened(Scene&) {}   // after the scene's creation hooks ran
    virtual void sceneClosing(Scene&) {}  // before its objects are destroyed
    virtual void fixedStep(float dt) {}   // frame step 3, after the behaviours' physics-step hooks
    virtual void afterFixedStep() {}      // frame step 3: trigger and collision reports
    virtual void advance(float dt) {}     // frame step 7
    virtual void render() {}              // frame step 9, before the GUI pass
    // The world ray under a screen point (pixels, origin top-left) through the main camera; the
    // render service answers, the others leave it.
    virtual bool pointerRay(Vec2 screenPoint, Ray& out) { return false; }
    // Pointer hit test at a screen point (pixels, origin top-left): the object whose enabled
    // collider is nearest under it, with the distance.
    virtual Object* pick(Vec2 screenPoint, float& distance) { return nullptr; }
};

struct SystemFactory {
    using Make = std::unique_ptr<System> (*)();
    static std::vector<Make>& all();
    explicit SystemFactory(Make m) { all().push_back(m); }
};

#define NR_SYSTEM(T)                                                                                 \
    namespace {                                                                                      \
    const ::nr::SystemFactory nr_system_##T([]() -> std::unique_ptr<::nr::System> { return std::make_unique<T>(); }); \
    }

}  // namespace nr
