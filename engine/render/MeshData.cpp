/*
 * Computes mesh bounds and generates the built-in shapes. makePrimitive feeds a Builder through
 * three helpers: addFace for flat rectangles, revolve for round walls and disc for caps. They add
 * vertices with normals first and then index them, since the winding of a triangle is worked out
 * from its stored vertices. A table at the end links shape names and kinds in both directions.
 */
#include "engine/render/MeshData.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace nr::gfx {

Bounds MeshData::bounds() const {
    if (vertices.empty()) return {};
    // Seeded from a real vertex, since starting at zero would pull the origin into the box of a
    // mesh that lies away from it. An empty mesh gets a default Bounds.
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

// [SECTION] Primitives ----------------------------------------------------------------------

namespace {

struct Builder {
    MeshData m;
    std::uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    // Emits a triangle with the winding that faces along `outward`.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 &pa = m.vertices[a].position, &pb = m.vertices[b].position, &pc = m.vertices[c].position;
        // The summed vertex normals serve as the outward direction. If the triangle's own normal
        // points against them, b and c swap, so callers may pass corners in either order as long
        // as the normals are right.
        Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
        if (dot(cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Covers all indices with one submesh and moves the mesh out, so it is the builder's last
    // call.
    MeshData done() {
        m.subMeshes = {SubMesh{0, static_cast<std::uint32_t>(m.indices.size())}};
        return std::move(m);
    }
};

// `u` and `v` are half edges from the centre: a 1 x 1 face takes vectors of length 0.5. The four
// vertices are the face's own, which keeps its normal flat; a cube therefore has 24 vertices, not
// 8.
void addFace(Builder& b, Vec3 center, Vec3 normal, Vec3 u, Vec3 v) {
    std::uint32_t i0 = b.add(center - u - v, normal, {0, 0});
    std::uint32_t i1 = b.add(center + u - v, normal, {1, 0});
    std::uint32_t i2 = b.add(center + u + v, normal, {1, 1});
    std::uint32_t i3 = b.add(center - u + v, normal, {0, 1});
    b.quad(i0, i1, i2, i3);
}

// A surface of revolution around Y from a profile of (radius, y, normal-in-profile) rings.
struct Ring { float radius, y; Vec2 normal; float v; };
void revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    std::uint32_t base = static_cast<std::uint32_t>(b.m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            float c = std::cos(a), sn = std::sin(a);
            Vec3 n{r.normal.x * c, r.normal.y, r.normal.x * sn};
            b.add({r.radius * c, r.y, r.radius * sn}, n.normalized(), {float(s) / segments, r.v});
        }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            // `a` is on ring i and `c` straight across on ring i + 1. With base 0, 24 segments, i
            // = 1 and s = 2, a is 27 and c is 52.
            std::uint32_t a = base + static_cast<std::uint32_t>(i * (segments + 1) + s);
            std::uint32_t c = a + segments + 1;
            // Degenerate triangles at the poles are skipped by their zero area.
            const Vec3 &p0 = b.m.vertices[a].position, &p1 = b.m.vertices[a + 1].position,
                       &p2 = b.m.vertices[c + 1].position, &p3 = b.m.vertices[c].position;
            // At the first pole p0 and p1 coincide and this triangle drops out; at the last pole
            // p2 and p3 do, and the next one drops out. The limit is above zero because the sine
            // of a float pi is not exactly 0.
            if (cross(p1 - p0, p2 - p0).lengthSq() > 1e-12f) b.tri(a, a + 1, c + 1);
            if (cross(p2 - p0, p3 - p0).lengthSq() > 1e-12f) b.tri(a, c + 1, c);
        }
}

// A fan around a centre vertex. `ny` is 1 or -1 and, through the normals, also decides the
// winding. The rim has its own vertices, so the edge to a cylinder's wall stays sharp.
void disc(Builder& b, float y, float radius, float ny, int segments) {
    std::uint32_t center = b.add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        b.add({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) b.tri(center, first + s, first + s + 1);
}

}  // namespace

MeshData makePrimitive(Primitive kind) {
    Builder b;
    switch (kind) {
    case Primitive::Cube: {
        const float h = 0.5f;
        addFace(b, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
        addFace(b, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
        addFace(b, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
        addFace(b, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
        addFace(b, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
        addFace(b, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
        break;
    }
    case Primitive::Plane: {
        // 10 x 10 cells, like the engine's collider of the same plane.
        const int n = 10;
        std::uint32_t base = 0;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                b.add({-5.0f + x, 0, -5.0f + z}, {0, 1, 0}, {float(x) / n, float(z) / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                std::uint32_t a = base + z * (n + 1) + x;
                // Rows are n + 1 = 11 vertices wide: the cell at z = 1, x = 2 has a = 13 and the
                // corners 13, 14, 25, 24.
                b.quad(a, a + 1, a + n + 2, a + n + 1);
            }
        break;
    }
    case Primitive::Quad:
        addFace(b, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
        break;
    case Primitive::Sphere: {
        std::vector<Ring> rings;
        const int stacks = 16;
        for (int i = 0; i <= stacks; ++i) {
            float phi = kPi * i / stacks;  // 0 at the bottom pole
            // (r, y) is a point on the unit circle, so it serves both as position, once halved,
            // and as normal. i = 8 is the equator: y = 0, radius 0.5.
            float y = -std::cos(phi), r = std::sin(phi);
            rings.push_back({0.5f * r, 0.5f * y, {r, y}, float(i) / stacks});
        }
        revolve(b, rings, 24);
        break;
    }
    case Primitive::Capsule: {
        std::vector<Ring> rings;
        const int cap = 8;
        // This half ends at y = -0.5 and the upper one starts at y = 0.5, both at full radius.
        // revolve joins those two rings into the straight wall, which takes texture v from 0.25 to
        // 0.75.
        for (int i = 0; i <= cap; ++i) {  // lower hemisphere
            float phi = 0.5f * kPi * i / cap;
            float y = -std::cos(phi), r = std::sin(phi);
            rings.push_back({0.5f * r, -0.5f + 0.5f * y, {r, y}, 0.25f * i / cap});
        }
        for (int i = 0; i <= cap; ++i) {  // upper hemisphere
            float phi = 0.5f * kPi + 0.5f * kPi * i / cap;
            float y = -std::cos(phi), r = std::sin(phi);
            rings.push_back({0.5f * r, 0.5f + 0.5f * y, {r, y}, 0.75f + 0.25f * i / cap});
        }
        revolve(b, rings, 24);
        break;
    }
    case Primitive::Cylinder:
        revolve(b, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, 24);
        disc(b, 1, 0.5f, 1, 24);
        disc(b, -1, 0.5f, -1, 24);
        break;
    }
    return b.done();
}

namespace {
// A new Primitive needs a row here, or its name is not recognised and primitiveName gives "?" for
// it.
constexpr struct { const char* name; Primitive kind; } kPrimitives[] = {
    {"Cube", Primitive::Cube},         {"Plane", Primitive::Plane},       {"Sphere", Primitive::Sphere},
    {"Capsule", Primitive::Capsule},   {"Cylinder", Primitive::Cylinder}, {"Quad", Primitive::Quad},
};
}

// `out` keeps its old value when the name is unknown.
bool primitiveByName(std::string_view name, Primitive& out) {
    for (const auto& p : kPrimitives)
        if (name == p.name) {
            out = p.kind;
            return true;
        }
    return false;
}

const char* primitiveName(Primitive kind) {
    for (const auto& p : kPrimitives)
        if (p.kind == kind) return p.name;
    return "?";
}

}  // namespace nr::gfx
