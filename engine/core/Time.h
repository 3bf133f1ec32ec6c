#pragma once

namespace nr {

// Frame clock. Scaled values follow timeScale; unscaled ones follow the wall (or the scripted step).
struct Time {
    double time = 0;            // scaled seconds since the scene opened
    float deltaTime = 0;        // scaled step of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double unscaledTime = 0;    // since launch
    float unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;
    long long frameCount = 0;
    bool inFixedStep = false;   // deltaTime reads fixedDeltaTime inside physics-step hooks
};

Time& time();

}  // namespace nr
