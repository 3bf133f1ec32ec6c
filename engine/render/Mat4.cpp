/*
 * Builds and combines the matrices that place objects, cameras and the GUI. Vectors are columns
 * multiplied from the right, so in a product the rightmost matrix acts first and a translation
 * sits in column 3. The builders start from the identity that a default Mat4 holds and overwrite
 * the entries they need. Nothing here keeps state between calls.
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace nr::gfx {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x; r.at(1, 1) = s.y; r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    // Without unit length the quaternion would bring a scale into the matrix. A quarter turn about
    // Y, (0, 0.707, 0, 0.707), has yy = wy = 0.5, so at(0, 0) is 0, at(0, 2) is 1 and +Z turns to
    // +X.
    q = q.normalized();
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz); r.at(0, 1) = 2 * (xy - wz);     r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);     r.at(1, 1) = 1 - 2 * (xx + zz); r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);     r.at(2, 1) = 2 * (yz + wx);     r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// Scales, then rotates, then moves: with t = (5, 0, 0), no rotation and a scale of 2, the point
// (1, 0, 0) lands on (7, 0, 0).
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scaling(s); }

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    if (aspect <= 0) aspect = 1;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Row 3 puts z into w for the divide. With n = 1 and f = 3 these two entries are 2 and -3, so
    // z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. n and f must differ.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Mat4 Mat4::orthoTopLeft(float w, float h) {
    Mat4 r;
    r.at(0, 0) = 2.0f / w;  r.at(0, 3) = -1.0f;
    // The minus sign turns y down: for h = 600, y = 0 gives 1, y = 150 gives 0.5 and y = 600 gives
    // -1.
    r.at(1, 1) = -2.0f / h; r.at(1, 3) = 1.0f;
    r.at(2, 2) = -1.0f;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // An affine matrix leaves w at 1 and needs no divide. With w close to zero the undivided
    // coordinates are returned.
    if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = at(j, i);
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion (as in the MESA GLU implementation), in doubles for stability.
    const float* a = m;
    double inv[16];
    // The sixteen cofactors are stored already transposed, in the column-major layout of m: inv[4]
    // is row 0, column 1.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Singular goes by the size of the determinant, so a uniform scale of 1e-7 (determinant 1e-21)
    // also yields the identity.
    if (std::fabs(det) < 1e-20) return {};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
    // The inverse of "rotate, then move" is "move back, then rotate back". An unrotated camera at
    // (0, 0, -5) sees the world origin at (0, 0, 5), in front of it.
    return Mat4::rotation(rotation.inverse()) * Mat4::translation(-position);
}

}  // namespace nr::gfx
