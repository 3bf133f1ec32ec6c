#include "engine/render/MeshData.h"

#include "engine/core/Assets.h"
#include "engine/core/Files.h"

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
        Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
        if (dot(cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    MeshData done() {
        m.subMeshes = {SubMesh{0, static_cast<std::uint32_t>(m.indices.size())}};
        return std::move(m);
    }
};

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
            std::uint32_t a = base + static_cast<std::uint32_t>(i * (segments + 1) + s);
            std::uint32_t c = a + segments + 1;
            // Degenerate triangles at the poles are skipped by their zero area.
            const Vec3 &p0 = b.m.vertices[a].position, &p1 = b.m.vertices[a + 1].position,
                       &p2 = b.m.vertices[c + 1].position, &p3 = b.m.vertices[c].position;
            if (cross(p1 - p0, p2 - p0).lengthSq() > 1e-12f) b.tri(a, a + 1, c + 1);
            if (cross(p2 - p0, p3 - p0).lengthSq() > 1e-12f) b.tri(a, c + 1, c);
        }
}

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
            float y = -std::cos(phi), r = std::sin(phi);
            rings.push_back({0.5f * r, 0.5f * y, {r, y}, float(i) / stacks});
        }
        revolve(b, rings, 24);
        break;
    }
    case Primitive::Capsule: {
        std::vector<Ring> rings;
        const int cap = 8;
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
constexpr struct { const char* name; Primitive kind; } kPrimitives[] = {
    {"Cube", Primitive::Cube},         {"Plane", Primitive::Plane},       {"Sphere", Primitive::Sphere},
    {"Capsule", Primitive::Capsule},   {"Cylinder", Primitive::Cylinder}, {"Quad", Primitive::Quad},
};
}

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

// [SECTION] glTF 2.0 ------------------------------------------------------------------------

namespace {

using nlohmann::json;

constexpr size_t kMaxBufferBytes = 256u << 20;
constexpr size_t kMaxVertices = 4u << 20;
constexpr int kMaxNodeDepth = 64;

struct GltfError {
    std::string what;
};

[[noreturn]] void fail(const std::string& what) { throw GltfError{what}; }

bool decodeBase64(std::string_view in, std::vector<std::uint8_t>& out) {
    auto val = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    out.clear();
    out.reserve(in.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=' || c == '\n' || c == '\r') continue;
        int v = val(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// Buffers and pictures named by a model stay inside the data folder, by the same rule as every
// other asset name.
bool safeRelativeName(const std::string& name) {
    std::string why;
    return Assets::isSafeName(name, why);
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, size_t limit) {
    std::string why;
    return readWholeFile(path, limit, out, why);
}

size_t getIndex(const json& j, const char* key, size_t limit, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) fail(where + ": \"" + key + "\" is missing or not an integer");
    long long v = it->get<long long>();
    if (v < 0 || static_cast<size_t>(v) >= limit) fail(where + ": \"" + key + "\" " + std::to_string(v) + " is out of range");
    return static_cast<size_t>(v);
}

size_t getSize(const json& j, const char* key, size_t def, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number_integer() || it->get<long long>() < 0) fail(where + ": \"" + key + "\" is not a size");
    return static_cast<size_t>(it->get<long long>());
}

struct Gltf {
    const json& doc;
    std::string baseDir;
    const std::vector<std::uint8_t>* glbBin;
    std::vector<std::vector<std::uint8_t>> buffers;
    size_t visits = 0;  // shared subtrees could otherwise multiply without bound

    void loadBuffers() {
        const json& bs = doc.value("buffers", json::array());
        if (!bs.is_array()) fail("\"buffers\" is not an array");
        for (size_t i = 0; i < bs.size(); ++i) {
            const json& b = bs[i];
            std::string where = "buffers[" + std::to_string(i) + "]";
            if (!b.is_object()) fail(where + " is not an object");
            size_t len = getSize(b, "byteLength", 0, where);
            if (len > kMaxBufferBytes) fail(where + ": byteLength is too large");
            std::vector<std::uint8_t> data;
            auto uri = b.find("uri");
            if (uri == b.end()) {
                if (!glbBin || i != 0) fail(where + " has no uri and no binary chunk");
                data = *glbBin;
            } else {
                if (!uri->is_string()) fail(where + ": uri is not text");
                std::string u = uri->get<std::string>();
                if (u.rfind("data:", 0) == 0) {
                    size_t comma = u.find(',');
                    if (comma == std::string::npos || u.substr(0, comma).find(";base64") == std::string::npos)
                        fail(where + ": only base64 data URIs are read");
                    if (!decodeBase64(std::string_view(u).substr(comma + 1), data)) fail(where + ": bad base64 data");
                } else {
                    if (!safeRelativeName(u)) fail(where + ": \"" + u + "\" leaves the model's folder");
                    if (!readFile(baseDir + u, data, kMaxBufferBytes)) fail(where + ": cannot read \"" + u + "\"");
                }
            }
            if (data.size() < len) fail(where + ": holds " + std::to_string(data.size()) + " bytes, byteLength says " + std::to_string(len));
            buffers.push_back(std::move(data));
        }
    }

    // Reads an accessor into floats (components per element `want`) or integers.
    template <class Fn>
    size_t readAccessor(size_t index, const char* wantType, bool wantIndices, Fn&& emit) {
        const json& accs = doc.value("accessors", json::array());
        if (!accs.is_array() || index >= accs.size()) fail("accessor " + std::to_string(index) + " does not exist");
        const json& a = accs[index];
        std::string where = "accessors[" + std::to_string(index) + "]";
        if (!a.is_object()) fail(where + " is not an object");
        size_t count = getSize(a, "count", 0, where);
        if (count > kMaxVertices * 3) fail(where + ": count is too large");
        std::string type = a.value("type", "");
        int comps = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 0;
        if (type != wantType) fail(where + ": type " + type + ", expected " + wantType);
        int ct = a.value("componentType", 0);
        size_t csize = (ct == 5120 || ct == 5121) ? 1 : (ct == 5122 || ct == 5123) ? 2 : (ct == 5125 || ct == 5126) ? 4 : 0;
        if (!csize) fail(where + ": unknown componentType " + std::to_string(ct));
        if (wantIndices && ct != 5121 && ct != 5123 && ct != 5125) fail(where + ": indices must be unsigned integers");
        if (!wantIndices && ct != 5126) fail(where + ": only float vertex data is read");
        if (a.contains("sparse")) fail(where + ": sparse accessors are not read");
        if (!a.contains("bufferView")) fail(where + ": has no bufferView");
        const json& views = doc.value("bufferViews", json::array());
        size_t vi = getIndex(a, "bufferView", views.is_array() ? views.size() : 0, where);
        const json& v = views[vi];
        std::string vwhere = "bufferViews[" + std::to_string(vi) + "]";
        size_t bi = getIndex(v, "buffer", buffers.size(), vwhere);
        size_t vOff = getSize(v, "byteOffset", 0, vwhere), vLen = getSize(v, "byteLength", 0, vwhere);
        size_t stride = getSize(v, "byteStride", 0, vwhere);
        size_t elem = csize * comps;
        if (stride == 0) stride = elem;
        if (stride < elem || stride > 252) fail(vwhere + ": bad byteStride");
        const std::vector<std::uint8_t>& buf = buffers[bi];
        if (vOff > buf.size() || vLen > buf.size() - vOff) fail(vwhere + ": runs past its buffer");
        size_t aOff = getSize(a, "byteOffset", 0, where);
        if (count > 0 && (aOff > vLen || (count - 1) * stride + elem > vLen - aOff)) fail(where + ": runs past its bufferView");
        const std::uint8_t* base = buf.data() + vOff + aOff;
        for (size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = base + i * stride;
            float f[4] = {0, 0, 0, 0};
            std::uint32_t u = 0;
            for (int c = 0; c < comps; ++c) {
                if (ct == 5126) std::memcpy(&f[c], p + c * 4, 4);
                else if (ct == 5125) std::memcpy(&u, p, 4);
                else if (ct == 5123) { std::uint16_t s; std::memcpy(&s, p, 2); u = s; }
                else u = p[0];
            }
            emit(i, f, u);
        }
        return count;
    }

    void addPrimitive(const json& prim, const float* world, MeshData& out, const std::string& where) {
        if (!prim.is_object()) fail(where + " is not an object");
        if (prim.value("mode", 4) != 4) return;  // only triangle lists are drawn
        const json& attrs = prim.value("attributes", json::object());
        if (!attrs.is_object() || !attrs.contains("POSITION")) fail(where + ": has no POSITION");
        size_t accCount = doc.value("accessors", json::array()).size();
        std::uint32_t base = static_cast<std::uint32_t>(out.vertices.size());
        size_t n = readAccessor(getIndex(attrs, "POSITION", accCount, where), "VEC3", false,
                                [&](size_t, const float* f, std::uint32_t) {
                                    out.vertices.push_back({{f[0], f[1], f[2]}, {0, 0, 0}, {0, 0}});
                                });
        if (out.vertices.size() > kMaxVertices) fail(where + ": too many vertices");
        if (attrs.contains("NORMAL"))
            readAccessor(getIndex(attrs, "NORMAL", accCount, where), "VEC3", false, [&](size_t i, const float* f, std::uint32_t) {
                if (i < n) out.vertices[base + i].normal = {f[0], f[1], f[2]};
            });
        if (attrs.contains("TEXCOORD_0"))
            readAccessor(getIndex(attrs, "TEXCOORD_0", accCount, where), "VEC2", false, [&](size_t i, const float* f, std::uint32_t) {
                if (i < n) out.vertices[base + i].uv = {f[0], f[1]};
            });
        std::vector<std::uint32_t> idx;
        if (prim.contains("indices")) {
            readAccessor(getIndex(prim, "indices", accCount, where), "SCALAR", true, [&](size_t, const float*, std::uint32_t u) {
                if (u >= n) fail(where + ": index " + std::to_string(u) + " past the vertex count");
                idx.push_back(base + u);
            });
        } else {
            for (size_t i = 0; i < n; ++i) idx.push_back(base + static_cast<std::uint32_t>(i));
        }
        idx.resize(idx.size() / 3 * 3);

        // Into our frame: world transform, then mirror X; mirroring turns the winding, so swap.
        bool hasNormals = attrs.contains("NORMAL");
        float det = world[0] * (world[5] * world[10] - world[9] * world[6]) - world[4] * (world[1] * world[10] - world[9] * world[2]) +
                    world[8] * (world[1] * world[6] - world[5] * world[2]);
        for (size_t i = base; i < out.vertices.size(); ++i) {
            Vertex& v = out.vertices[i];
            Vec3 p = v.position, nn = v.normal;
            Vec3 wp{world[0] * p.x + world[4] * p.y + world[8] * p.z + world[12],
                    world[1] * p.x + world[5] * p.y + world[9] * p.z + world[13],
                    world[2] * p.x + world[6] * p.y + world[10] * p.z + world[14]};
            // Normals by the linear part; exact for rotations and uniform scale, good enough otherwise.
            Vec3 wn{world[0] * nn.x + world[4] * nn.y + world[8] * nn.z,
                    world[1] * nn.x + world[5] * nn.y + world[9] * nn.z,
                    world[2] * nn.x + world[6] * nn.y + world[10] * nn.z};
            v.position = {-wp.x, wp.y, wp.z};
            v.normal = Vec3{-wn.x, wn.y, wn.z}.normalized();
        }
        bool flip = det >= 0;  // a mirrored node transform already turned the winding once
        for (size_t t = 0; t < idx.size(); t += 3)
            if (flip) std::swap(idx[t + 1], idx[t + 2]);
        if (!hasNormals) {  // flat normals from the faces
            for (size_t t = 0; t < idx.size(); t += 3) {
                Vertex &a = out.vertices[idx[t]], &b = out.vertices[idx[t + 1]], &c = out.vertices[idx[t + 2]];
                Vec3 fn = cross(b.position - a.position, c.position - a.position);
                a.normal += fn; b.normal += fn; c.normal += fn;
            }
            for (size_t i = base; i < out.vertices.size(); ++i) out.vertices[i].normal = out.vertices[i].normal.normalized();
        }
        SubMesh sm;
        sm.firstIndex = static_cast<std::uint32_t>(out.indices.size());
        sm.indexCount = static_cast<std::uint32_t>(idx.size());
        out.indices.insert(out.indices.end(), idx.begin(), idx.end());
        materialOf(prim, sm);
        out.subMeshes.push_back(sm);
    }

    void materialOf(const json& prim, SubMesh& sm) {
        auto mi = prim.find("material");
        const json& mats = doc.value("materials", json::array());
        if (mi == prim.end() || !mi->is_number_integer() || !mats.is_array()) return;
        long long i = mi->get<long long>();
        if (i < 0 || static_cast<size_t>(i) >= mats.size() || !mats[i].is_object()) return;
        const json& pbr = mats[i].value("pbrMetallicRoughness", json::object());
        if (!pbr.is_object()) return;
        const json& f = pbr.value("baseColorFactor", json::array());
        if (f.is_array() && f.size() == 4 && std::all_of(f.begin(), f.end(), [](const json& x) { return x.is_number(); }))
            sm.baseColor = {f[0].get<float>(), f[1].get<float>(), f[2].get<float>(), f[3].get<float>()};
        const json& tex = pbr.value("baseColorTexture", json::object());
        if (!tex.is_object() || !tex.contains("index")) return;
        const json& texs = doc.value("textures", json::array());
        const json& imgs = doc.value("images", json::array());
        long long ti = tex["index"].is_number_integer() ? tex["index"].get<long long>() : -1;
        if (ti < 0 || !texs.is_array() || static_cast<size_t>(ti) >= texs.size()) return;
        long long ii = texs[ti].is_object() ? texs[ti].value("source", -1LL) : -1;
        if (ii < 0 || !imgs.is_array() || static_cast<size_t>(ii) >= imgs.size() || !imgs[ii].is_object()) return;
        std::string uri = imgs[ii].value("uri", "");
        if (safeRelativeName(uri)) sm.baseColorTexture = baseDir + uri;
    }

    static void localMatrix(const json& node, float* m, const std::string& where) {
        float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(m, id, sizeof id);
        auto nums = [&](const char* key, size_t n, float* dst) {
            auto it = node.find(key);
            if (it == node.end()) return false;
            if (!it->is_array() || it->size() != n) fail(where + ": \"" + key + "\" must hold " + std::to_string(n) + " numbers");
            for (size_t i = 0; i < n; ++i) {
                if (!(*it)[i].is_number()) fail(where + ": \"" + key + "\" must hold numbers");
                dst[i] = (*it)[i].get<float>();
            }
            return true;
        };
        if (nums("matrix", 16, m)) return;
        float t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
        nums("translation", 3, t);
        nums("rotation", 4, r);
        nums("scale", 3, s);
        float x = r[0], y = r[1], z = r[2], w = r[3];
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        if (l > 1e-12f) { x /= l; y /= l; z /= l; w /= l; }
        float R[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y),
                      2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                      2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
        for (int c = 0; c < 3; ++c)
            for (int rr = 0; rr < 3; ++rr) m[c * 4 + rr] = R[c * 3 + rr] * s[c];
        m[12] = t[0]; m[13] = t[1]; m[14] = t[2];
    }

    static void mul(const float* a, const float* b, float* out) {
        float r[16];
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a[k * 4 + rr] * b[c * 4 + k];
                r[c * 4 + rr] = s;
            }
        std::memcpy(out, r, sizeof r);
    }

    void visit(size_t nodeIndex, const float* parent, int depth, MeshData& out) {
        const json& nodes = doc["nodes"];
        std::string where = "nodes[" + std::to_string(nodeIndex) + "]";
        if (depth > kMaxNodeDepth) fail(where + ": node tree is too deep or has a cycle");
        if (++visits > 100000) fail(where + ": too many node instances");
        const json& node = nodes[nodeIndex];
        if (!node.is_object()) fail(where + " is not an object");
        float local[16], world[16];
        localMatrix(node, local, where);
        mul(parent, local, world);
        if (node.contains("mesh")) {
            const json& meshes = doc.value("meshes", json::array());
            size_t mi = getIndex(node, "mesh", meshes.is_array() ? meshes.size() : 0, where);
            const json& prims = meshes[mi].value("primitives", json::array());
            if (!prims.is_array()) fail("meshes[" + std::to_string(mi) + "]: primitives is not an array");
            for (size_t p = 0; p < prims.size(); ++p)
                addPrimitive(prims[p], world, out, "meshes[" + std::to_string(mi) + "].primitives[" + std::to_string(p) + "]");
        }
        const json& children = node.value("children", json::array());
        if (!children.is_array()) fail(where + ": children is not an array");
        for (const json& c : children) {
            if (!c.is_number_integer() || c.get<long long>() < 0 || static_cast<size_t>(c.get<long long>()) >= nodes.size())
                fail(where + ": bad child index");
            visit(static_cast<size_t>(c.get<long long>()), world, depth + 1, out);
        }
    }

    void build(MeshData& out) {
        if (!doc.is_object()) fail("not a JSON object");
        const json& asset = doc.value("asset", json::object());
        std::string version = asset.is_object() ? asset.value("version", "") : "";
        if (version.rfind("2.", 0) != 0) fail("not glTF 2.x (asset.version \"" + version + "\")");
        loadBuffers();
        float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const json& nodes = doc.value("nodes", json::array());
        const json& scenes = doc.value("scenes", json::array());
        if (!nodes.is_array() || !scenes.is_array()) fail("nodes or scenes is not an array");
        if (!scenes.empty()) {
            size_t si = doc.contains("scene") ? getIndex(doc, "scene", scenes.size(), "document") : 0;
            const json& roots = scenes[si].value("nodes", json::array());
            if (!roots.is_array()) fail("scenes[" + std::to_string(si) + "]: nodes is not an array");
            for (const json& r : roots) {
                if (!r.is_number_integer() || r.get<long long>() < 0 || static_cast<size_t>(r.get<long long>()) >= nodes.size())
                    fail("scenes[" + std::to_string(si) + "]: bad node index");
                visit(static_cast<size_t>(r.get<long long>()), id, 0, out);
            }
        } else {
            const json& meshes = doc.value("meshes", json::array());
            for (size_t mi = 0; meshes.is_array() && mi < meshes.size(); ++mi) {
                const json& prims = meshes[mi].value("primitives", json::array());
                for (size_t p = 0; prims.is_array() && p < prims.size(); ++p)
                    addPrimitive(prims[p], id, out, "meshes[" + std::to_string(mi) + "].primitives[" + std::to_string(p) + "]");
            }
        }
        if (out.indices.empty()) fail("holds no triangles");
    }
};

}  // namespace

bool parseGltf(std::string_view text, const std::string& baseDir, const std::vector<std::uint8_t>* glbBin, MeshData& out,
               std::string* error) {
    out = {};
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    try {
        Gltf g{doc, baseDir, glbBin, {}};
        g.build(out);
    } catch (const GltfError& e) {
        out = {};
        if (error) *error = e.what;
        return false;
    } catch (const json::exception& e) {
        out = {};
        if (error) *error = std::string("malformed: ") + e.what();
        return false;
    }
    return true;
}

bool loadGltf(const std::string& path, MeshData& out, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes, kMaxBufferBytes)) {
        if (error) *error = path + ": cannot read the file";
        return false;
    }
    std::string baseDir;
    if (size_t slash = path.find_last_of('/'); slash != std::string::npos) baseDir = path.substr(0, slash + 1);
    std::string why;
    bool ok;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
        // Binary container: header, a JSON chunk, an optional BIN chunk.
        auto u32 = [&](size_t at) { std::uint32_t v; std::memcpy(&v, bytes.data() + at, 4); return v; };
        size_t at = 12;
        std::string_view jsonText;
        std::vector<std::uint8_t> bin;
        bool haveBin = false;
        while (at + 8 <= bytes.size()) {
            std::uint32_t len = u32(at), type = u32(at + 4);
            if (len > bytes.size() - at - 8) break;
            if (type == 0x4E4F534A) jsonText = std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 8), len);
            if (type == 0x004E4942) { bin.assign(bytes.begin() + at + 8, bytes.begin() + at + 8 + len); haveBin = true; }
            at += 8 + ((len + 3) & ~3u);
        }
        ok = !jsonText.empty() && parseGltf(jsonText, baseDir, haveBin ? &bin : nullptr, out, &why);
        if (jsonText.empty()) why = "binary glTF without a JSON chunk";
    } else {
        ok = parseGltf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), baseDir, nullptr, out, &why);
    }
    if (!ok && error) *error = path + ": " + why;
    return ok;
}

}  // namespace nr::gfx
