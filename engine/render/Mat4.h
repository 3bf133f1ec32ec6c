#pragma once
// Column-major 4x4 matrix for the renderer. World space is left-handed (+X right, +Y up, +Z
// forward), and so is view space: the camera looks down its own +Z. The projection keeps that
// handedness all the way to OpenGL's clip space, so winding on screen matches the authored data.
#include "engine/core/Math.h"

namespace nr::gfx {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(Quat q);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Vertical field of view in degrees; depth maps near..far to OpenGL's -1..1.
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    // Pixel space with the origin at the top left, y down (the GUI's space).
    static Mat4 orthoTopLeft(float width, float height);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;   // with the perspective divide
    Vec3 transformVector(Vec3 v) const;  // no translation
    Mat4 inverse() const;                // general; identity when singular
    Mat4 transposed() const;
};

// View matrix of a camera at `position` with `rotation` (inverse of its rigid transform).
Mat4 viewMatrix(Vec3 position, Quat rotation);

}  // namespace nr::gfx
