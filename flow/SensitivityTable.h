#pragma once
// Look sensitivity steps ("Sen") and the touch look control's rotation sensitivities.
namespace nr {

struct SensitivityRow {
    int sen;
    float horizontal;
    float vertical;
};

inline constexpr SensitivityRow kSensitivities[] = {
    {0, 0.3f, 0.2f},   // low, also when the key is absent
    {1, 0.45f, 0.3f},  // medium
    {2, 0.7f, 0.6f},   // high
};

}  // namespace nr
