#pragma once
// Shared set-up of the offscreen render tests: one EGL context and renderer for the whole run,
// a small lit room, and a folder where every test leaves its picture for a person to look at.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/GlContext.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace nr::gfx::testing {

struct Gpu {
    std::unique_ptr<platform::GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

inline Gpu& gpu() {
    static Gpu g = [] {
        Gpu x;
        x.context = platform::createOffscreenContext(&x.error);
        if (x.context) x.renderer = Renderer::create(std::string(NR_SOURCE_DIR) + "/data", &x.error);
        return x;
    }();
    return g;
}

inline std::string outDir() {
    const char* d = std::getenv("NR_RENDER_OUT");
    std::string dir = d && *d ? d : "/tmp/nightreel-render";
    std::string cmd = "mkdir -p '" + dir + "'";
    (void)std::system(cmd.c_str());
    return dir;
}

// A dark room, 8 x 3 x 8, with a warm lamp over a table and a cold spot on the far wall.
struct Room {
    Material floor, wall, table, ball;
    FrameDesc frame;
    Room() {
        floor.setColor({0.45f, 0.4f, 0.35f, 1});
        floor.setMainTexture("#checker");
        wall.setColor({0.55f, 0.55f, 0.6f, 1});
        table.setColor({0.5f, 0.3f, 0.15f, 1});
        ball.setColor({0.8f, 0.1f, 0.1f, 1});
        frame.camera.position = {0, 1.6f, -3.5f};
        frame.camera.rotation = Quat::euler({12, 0, 0});
        frame.camera.fieldOfView = 60;
        frame.lights.push_back({LightKind::Point, {0, 2.6f, 1}, {0, -1, 0}, {1.0f, 0.8f, 0.55f, 1}, 2.2f, 7});
        frame.lights.push_back({LightKind::Spot, {-2.5f, 2.8f, 0}, Vec3{1, -0.6f, 1.4f}.normalized(), {0.6f, 0.7f, 1.0f, 1}, 3.0f, 9, 40});
        frame.time = 1.25f;
    }
    void draw(Renderer& r) const {
        r.draw({r.primitive(Primitive::Plane), Mat4::trs({0, 0, 0}, {}, {0.8f, 1, 0.8f}), &floor});
        r.draw({r.primitive(Primitive::Cube), Mat4::trs({0, 1.5f, 4}, {}, {8, 3, 0.1f}), &wall});
        r.draw({r.primitive(Primitive::Cube), Mat4::trs({-4, 1.5f, 0}, {}, {0.1f, 3, 8}), &wall});
        r.draw({r.primitive(Primitive::Cube), Mat4::trs({4, 1.5f, 0}, {}, {0.1f, 3, 8}), &wall});
        r.draw({r.primitive(Primitive::Cube), Mat4::trs({0, 3, 0}, {}, {8, 0.1f, 8}), &wall});
        r.draw({r.primitive(Primitive::Cube), Mat4::trs({0, 0.4f, 1}, Quat::euler({0, 20, 0}), {1.4f, 0.8f, 0.8f}), &table});
        r.draw({r.primitive(Primitive::Sphere), Mat4::trs({0.2f, 1.05f, 1}, {}, {0.5f, 0.5f, 0.5f}), &ball});
        r.draw({r.primitive(Primitive::Capsule), Mat4::trs({-1.6f, 1, 2.2f}, {}, {0.6f, 0.5f, 0.6f}), &wall});
        r.draw({r.primitive(Primitive::Cylinder), Mat4::trs({1.8f, 0.5f, 2.5f}, {}, {0.5f, 0.5f, 0.5f}), &table});
    }
};

}  // namespace nr::gfx::testing
