/*
 * Provides the vector, rotation, colour and box arithmetic as plain values that hold no shared
 * state. Operators return new values, except the compound assignments, which change the left side.
 * Equality is exact, component by component, with no tolerance, so results reached by different
 * roundings can compare unequal. Boxes build on the scalar clamp, and rays on the vector
 * operators.
 */
#pragma once
// Small value types shared by the engine and the game. Y is up, +Z is forward, +X is right
// (left-handed, as the level data is authored); angles in scene data are degrees.
#include <cmath>

namespace nr {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // Multiplies component by component, as for applying a scale; dot and cross are separate
    // functions.
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when only comparing: to test for within 5 units, compare with 25.
    constexpr float lengthSq() const { return x * x + y * y + z * z; }
    // A vector too short to have a usable direction gives zero instead of dividing by almost
    // nothing, so the result is not always unit length. (3, 0, 4) has length 5 and gives (0.6, 0,
    // 0.8).
    Vec3 normalized() const { float l = length(); return l > 1e-12f ? *this / l : Vec3{}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, since swapping the arguments flips the sign: cross(up, forward) is (1, 0, 0),
// which is right.
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped, so values outside 0 to 1 extrapolate: lerp(2, 6, 1.5) gives 8.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

struct Quat {
    // The defaults are the identity rotation, not an all-zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    static Quat axisAngle(Vec3 axis, float degrees);
    // Applied as roll about Z, then pitch about X, then yaw about Y.
    static Quat euler(Vec3 degrees);
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    Vec3 toEuler() const;  // degrees, each in [0, 360)
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    // Negating the vector part inverts only a unit quaternion; at any other length the result is
    // off by the squared length.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    constexpr bool operator==(const Quat&) const = default;
};
Quat slerp(Quat a, Quat b, float t);
float angleBetween(Quat a, Quat b);  // degrees

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // The right and bottom-most limits (x + w, y + h) are excluded, so a point on the edge shared
    // by two adjoining rectangles belongs to just one. A zero width or height contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    // With a unit direction, t is the distance from the origin; a negative t lies behind it.
    Vec3 at(float t) const { return origin + direction * t; }
};

struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // Clamps each axis on its own, so a point inside the box is returned as is. With min (0, 0, 0)
    // and max (2, 2, 2), the point (5, 1, -1) gives (2, 1, 0).
    Vec3 closestPoint(Vec3 p) const {
        return {clamp(p.x, min.x, max.x), clamp(p.y, min.y, max.y), clamp(p.z, min.z, max.z)};
    }
};

}  // namespace nr
