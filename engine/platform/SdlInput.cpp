/*
 * Turns SDL's events and device states into the engine's input. Each pump() first ages the touches
 * left from the last call, then drains the event queue, and finally passes on the touch list, the
 * move axis and the stick's look. Pointer and touch positions become display pixels with the
 * origin at the bottom left. The open controller, the live touches and the look state last from
 * call to call in Impl.
 */
#include "engine/platform/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace nr::platform {

// The table comes first. Other printable ASCII codes pass through with capitals folded, so 'A'
// (65) and 'a' (97) both give 97. The rest, such as function keys, give -1, which pump() ignores.
int engineKeyCode(int k) {
    static const struct { SDL_Keycode sdl; int code; } kTable[] = {
        {SDLK_ESCAPE, key::Escape},   {SDLK_AC_BACK, key::Escape},  {SDLK_RETURN, key::Return},
        {SDLK_KP_ENTER, key::Return}, {SDLK_BACKSPACE, key::Backspace}, {SDLK_TAB, key::Tab},
        {SDLK_SPACE, key::Space},     {SDLK_UP, key::Up},           {SDLK_DOWN, key::Down},
        {SDLK_LEFT, key::Left},       {SDLK_RIGHT, key::Right},     {SDLK_LSHIFT, key::LeftShift},
        {SDLK_RSHIFT, key::RightShift}, {SDLK_LCTRL, key::LeftCtrl}, {SDLK_RCTRL, key::RightCtrl},
        {SDLK_MENU, key::Menu},       {SDLK_APPLICATION, key::Menu},
    };
    for (const auto& e : kTable)
        if (e.sdl == k) return e.code;
    if (k >= 33 && k < 127) return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;  // ASCII keys are their own code
    return -1;
}

struct SdlInput::Impl {
    SDL_GameController* pad = nullptr;
    std::map<SDL_FingerID, Touch> touches;
    // Numbers touches in order of arrival, because SDL may use a finger id again.
    int nextTouchId = 0;
    bool looking = false;
    bool askedTouch = false;
};

SdlInput::SdlInput() : impl_(std::make_unique<Impl>()) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
    if (impl_->pad) SDL_GameControllerClose(impl_->pad);
}

bool SdlInput::pump(Engine& engine, float dt) {
    Input& in = engine.input();
    Impl& I = *impl_;
    const RenderSettings& rs = engine.render();
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    int ww = 1, wh = 1;
    if (win) SDL_GetWindowSize(win, &ww, &wh);
    // Window points to display pixels (high-density screens have more pixels than points).
    const float sx = float(rs.displayWidth) / std::max(1, ww), sy = float(rs.displayHeight) / std::max(1, wh);
    // SDL counts y downwards, so it is flipped. With a 1280x720 window on a 2560x1440 display both
    // scales are 2, and (100, 50) becomes (200, 1340).
    auto toPointer = [&](float x, float y) { return Vec2{x * sx, float(rs.displayHeight) - y * sy}; };

    // Touches that ended last frame leave; the rest stand still until they move.
    for (auto it = I.touches.begin(); it != I.touches.end();) {
        if (it->second.phase == Touch::Phase::Ended || it->second.phase == Touch::Phase::Canceled) it = I.touches.erase(it);
        else {
            it->second.phase = Touch::Phase::Stationary;
            it->second.delta = {};
            ++it;
        }
    }
    auto padKey = [](int button) {
        switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return int('e');
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: return int(key::Escape);
        case SDL_CONTROLLER_BUTTON_X: return int('f');
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return int(key::LeftShift);
        default: return -1;
        }
    };
    bool open = true;
    if (!I.askedTouch) {
        I.askedTouch = true;
        if (SDL_GetNumTouchDevices() > 0) in.touchScreen = true;
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        // Only noted, so that the rest of the queue and the touches are still handled.
        case SDL_QUIT: open = false; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!ev.key.repeat)
                if (int c = engineKeyCode(ev.key.keysym.sym); c >= 0) in.keyEvent(c, ev.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            in.pointerMoved(toPointer(float(ev.motion.x), float(ev.motion.y)));
            // Mouse motion that SDL makes up from touches moves the pointer but does not turn the
            // view. yrel grows downwards, hence the minus.
            if (I.looking && ev.motion.which != SDL_TOUCH_MOUSEID) in.addLook({ev.motion.xrel * sx, -ev.motion.yrel * sy});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            in.pointerMoved(toPointer(float(ev.button.x), float(ev.button.y)));
            if (b >= 0) in.buttonEvent(b, ev.type == SDL_MOUSEBUTTONDOWN);
            if (b == 1) I.looking = ev.type == SDL_MOUSEBUTTONDOWN;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            in.touchScreen = true;
            // Finger coordinates run from 0 to 1 from the top left: y = 0.25 on a display 720
            // pixels high gives 540.
            Vec2 p{ev.tfinger.x * rs.displayWidth, (1 - ev.tfinger.y) * rs.displayHeight};
            auto it = I.touches.find(ev.tfinger.fingerId);
            // A motion or release from a finger not in the map starts a touch as well, so `it`
            // points to a touch from here on.
            if (ev.type == SDL_FINGERDOWN || it == I.touches.end()) {
                Touch t;
                t.id = I.nextTouchId++;
                t.position = p;
                t.phase = Touch::Phase::Began;
                it = I.touches.insert_or_assign(ev.tfinger.fingerId, t).first;
            } else {
                // Several motions in one call add up: x going 100, 110, 125 gives a delta of 25. A
                // touch that began in this call stays Began.
                it->second.delta = it->second.delta + (p - it->second.position);
                it->second.position = p;
                if (it->second.phase != Touch::Phase::Began) it->second.phase = Touch::Phase::Moved;
            }
            // The ended touch is still handed over in this call's list and erased at the start of
            // the next call.
            if (ev.type == SDL_FINGERUP) it->second.phase = Touch::Phase::Ended;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, for a removed one an instance id.
            // Only one controller is open at a time; others are ignored while it is.
            if (!I.pad) I.pad = SDL_GameControllerOpen(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (I.pad && SDL_GameControllerFromInstanceID(ev.cdevice.which) == I.pad) {
                SDL_GameControllerClose(I.pad);
                I.pad = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (int c = padKey(ev.cbutton.button); c >= 0) in.keyEvent(c, ev.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Once focus is lost, key releases go to another window, so held keys are let go
                // here.
                in.releaseAll();
                engine.suspend();
            }
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && win) {
                int w = 0, h = 0;
                SDL_GL_GetDrawableSize(win, &w, &h);
                if (w > 0 && h > 0) engine.setDisplay(w, h);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            engine.suspend();  // paused, and saved: a phone may end the app while it is in the background
            break;
        default: break;
        }
    }
    std::vector<Touch> list;
    for (auto& [id, t] : I.touches) list.push_back(t);
    in.setTouches(std::move(list));

    // Move axis from the keys and the left stick; look from the right stick.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Keys are read by physical position, so the W A S D block stays in place on other layouts.
    // Opposite keys cancel: D with A gives 1 - 1 = 0.
    Vec2 move{float((keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) - (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT])),
              float((keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) - (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]))};
    if (I.pad) {
        auto axis = [&](SDL_GameControllerAxis a) {
            float v = SDL_GameControllerGetAxis(I.pad, a) / 32767.0f;
            // Small readings count as 0, so a stick that does not rest exactly at its centre
            // causes no drift.
            return std::fabs(v) < 0.2f ? 0.0f : v;
        };
        move = move + Vec2{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
        const float lookSpeed = 900;  // pixels a second at full tilt
        // At dt = 1/60 s a fully tilted stick adds 900 / 60 = 15 pixels.
        in.addLook(Vec2{axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)} * (lookSpeed * dt));
    }
    // Keys and stick together could reach 2, so each component is limited to the range -1 to 1.
    move = {std::clamp(move.x, -1.0f, 1.0f), std::clamp(move.y, -1.0f, 1.0f)};
    in.setMoveAxis(move);
    return open;
}

}  // namespace nr::platform
