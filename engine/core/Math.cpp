/*
 * Builds, combines and blends rotations held as quaternions, and converts them to and from angles
 * in degrees. A product applies its right-hand rotation first, so euler() turns about z, then x,
 * then y; toEuler() undoes exactly that order, and the two must change together. Rotating a
 * vector, slerp() and angleBetween() expect unit quaternions and do not rescale their inputs.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace nr {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    return axisAngle(Vec3::up(), d.y) * axisAngle(Vec3::right(), d.x) * axisAngle(Vec3::forward(), d.z);
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Equals q * v * conjugate(q) for a unit q, with fewer multiplications.
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; this keeps the result below 360.
    if (a >= 359.9999f) a = 0;
    return a;
}

Vec3 Quat::toEuler() const {
    // Inverse of euler(): q = Ry * Rx * Rz.
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Near x = ±90 degrees, y and z turn about the same line, so y takes both: (90, 30, 10)
        // comes back as about (90, 20, 0).
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 f, Vec3 up) {
    f = f.normalized();
    if (f.lengthSq() < 1e-12f) return {};
    Vec3 r = cross(up, f);
    // With up parallel to f the cross product vanishes, so forward stands in for up.
    if (r.lengthSq() < 1e-12f) r = cross(Vec3::forward(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is not near zero. A half turn about y has
    // trace -1, which would make s zero here; the y branch gets s = 4.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Dividing by sin(th) is unstable for nearly equal inputs. This also keeps a dot product
    // rounded above 1 from acos.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace nr
