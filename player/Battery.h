#pragma once
// One camera battery: its charge in seconds of recording. All batteries share one capacity.
// The charge is not clamped; the last recording frame may take it slightly below 0.

namespace nr {

class Battery {
public:
    static float Capacity() { return capacity; }
    float Energy() const { return energy_; }
    void setEnergy(float e) { energy_ = e; }
    // Charge left in percent of the capacity: 100 full, 0 empty.
    float DischargePrecent() const { return energy_ * 100.0f / capacity; }

private:
    static constexpr float capacity = 200;
    float energy_ = capacity;
};

}  // namespace nr
