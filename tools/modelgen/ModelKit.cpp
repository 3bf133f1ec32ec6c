/*
 * Builds a low-poly model in memory from simple solids, paints its texture in horizontal bands,
 * and writes it out as glTF, text or binary. The shape methods turn their geometry into calls of
 * addVertex and addTri, which fill parallel vertex arrays and one index list; bandUv ties each
 * shape to the band of the picture that paintBand colours. Bones have to be added before the first
 * shape, since a vertex gets joints and weights only if bones exist at that moment. The writer
 * then packs all arrays into one buffer, adds material, nodes, skin and sampled clips, and
 * replaces the file on disk only if its content differs.
 */
#include "tools/modelgen/ModelKit.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

namespace nr::modelkit {

Quat rotX(float d) { return Quat::axisAngle({1, 0, 0}, d); }
Quat rotY(float d) { return Quat::axisAngle({0, 1, 0}, d); }
Quat rotZ(float d) { return Quat::axisAngle({0, 0, 1}, d); }

// Linear search; the first bone of that name wins, and -1 means there is none.
int Model::bone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

// The head is a position in model space, not relative to the parent. The parent has to be in the
// list already: a name that is not found gives -1, the same as an empty name, and the bone becomes
// a root. Parents therefore have lower indices than their children.
int Model::addBone(const std::string& name, const std::string& parent, Vec3 head) {
    bones.push_back({name, parent.empty() ? -1 : bone(parent), head});
    return int(bones.size()) - 1;
}

// Maps a shape's own 0..1 coordinates into one band of the shared picture. With 8 bands, h is
// 0.125 and the inset 0.0375, so band 2 uses only v from 0.2875 to 0.3375. Both inputs are
// clamped, so a shape cannot reach into a neighbouring band.
Vec2 Model::bandUv(int band, float u, float v) const {
    // Bands run down the picture; glTF's v = 0 is the top row.
    float h = 1.0f / bands;
    // Keep to the middle of the band: the smaller mipmaps blend neighbouring bands together, and
    // a figure seen from across a room would wear its eye colour as a ring.
    float inset = h * 0.3f;
    return {std::clamp(u, 0.0f, 1.0f), band * h + inset + std::clamp(v, 0.0f, 1.0f) * (h - 2 * inset)};
}

// Each call appends one entry to every vertex array, so that one index fits them all. Without
// bones, joints and weights stay empty, and the writer leaves both attributes out.
void Model::addVertex(Vec3 p, Vec3 n, Vec2 uv, int b, int b2, float blend) {
    positions.push_back(p);
    normals.push_back(n.normalized());
    uvs.push_back(uv);
    if (bones.empty()) return;
    // A negative bone index falls back to bone 0, as joint indices are unsigned.
    int j0 = std::max(0, b);
    // The two weights add up to 1, as glTF asks. A blend of 0 takes the other branch and binds the
    // vertex to the first bone alone.
    if (b2 >= 0 && blend > 0) {
        joints.push_back({std::uint16_t(j0), std::uint16_t(b2), 0, 0});
        weights.push_back({1 - blend, blend, 0, 0});
    } else {
        joints.push_back({std::uint16_t(j0), 0, 0, 0});
        weights.push_back({1, 0, 0, 0});
    }
}

// Callers may give the corners in either order; outward only has to point roughly away from the
// solid. If the normal of a, b, c points against it, swapping two corners turns the winding round.
// The three vertices have to be added already, because their positions are read here.
void Model::addTri(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    // glTF's front faces wind counter-clockwise.
    Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (dot(n, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// The size s is the full edge length, and rot turns the box about its centre c. Each of the six
// faces has four vertices of its own, 24 in all, so that the edges stay hard and each face shows
// the whole band.
void Model::box(Vec3 c, Vec3 s, int b, int band, Quat rot) {
    Vec3 h = s * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int ax = 0; ax < 3; ++ax)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n = axes[ax] * float(sign);
            // The next two axes in cyclic order span the face. For the negative faces they run the
            // wrong way round for the normal, which addTri corrects.
            Vec3 u = axes[(ax + 1) % 3], v = axes[(ax + 2) % 3];
            float hn = ax == 0 ? h.x : ax == 1 ? h.y : h.z;
            float hu = (ax + 1) % 3 == 0 ? h.x : (ax + 1) % 3 == 1 ? h.y : h.z;
            float hv = (ax + 2) % 3 == 0 ? h.x : (ax + 2) % 3 == 1 ? h.y : h.z;
            std::uint32_t base = std::uint32_t(positions.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (auto& k : corners) {
                Vec3 p = n * hn + u * (hu * k[0]) + v * (hv * k[1]);
                addVertex(c + rot * p, rot * n, bandUv(band, (k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f), b, -1, 0);
            }
            Vec3 out = rot * n;
            addTri(base, base + 1, base + 2, out);
            addTri(base, base + 2, base + 3, out);
        }
}

// A cylinder or cone from a to b, closed at both ends. With bone2 of 0 or more it bends: the side
// passes from bone0 to bone2 along its length.
void Model::tube(Vec3 a, Vec3 b, float ra, float rb, int bone0, int band, int sides, int bone2) {
    Vec3 axis = b - a;
    float len = axis.length();
    // Ends that coincide give no direction to build on, so nothing is added.
    if (len < 1e-6f) return;
    Vec3 d = axis * (1 / len);
    // The helper axis must not be parallel to the tube, or the cross product would vanish; a
    // nearly upright tube therefore uses X instead of Y.
    Vec3 side = std::fabs(d.y) < 0.9f ? cross(d, Vec3{0, 1, 0}).normalized() : cross(d, Vec3{1, 0, 0}).normalized();
    Vec3 up = cross(side, d);
    // A rigid tube needs only its two end rings. A blended one gets two more so that it can bend:
    // at t = 0, 1/3, 2/3 and 1 the second bone's share is 0, 0, about 0.63 and 1.
    const int rings = bone2 >= 0 ? 4 : 2;
    std::uint32_t base = std::uint32_t(positions.size());
    // Tilts the side normals for a tapering tube. From radius 0.2 to 0.1 over a length of 1 the
    // slope is 0.1, so the normals lean a little towards the thinner end b.
    float slope = (ra - rb) / len;
    for (int r = 0; r < rings; ++r) {
        float t = float(r) / (rings - 1);
        Vec3 c = a + axis * t;
        float rad = ra + (rb - ra) * t;
        // Vertices past the middle of a blended tube follow the second bone more.
        float blend = bone2 >= 0 ? std::clamp((t - 0.35f) / 0.5f, 0.0f, 1.0f) : 0;
        // The ring's last vertex lies on its first but has u = 1 instead of 0; without it the last
        // side would squeeze the whole picture backwards into one strip.
        for (int s = 0; s <= sides; ++s) {
            float ang = 2 * kPi * s / sides;
            Vec3 radial = side * std::cos(ang) + up * std::sin(ang);
            addVertex(c + radial * rad, (radial + d * slope).normalized(), bandUv(band, float(s) / sides, t), bone0, bone2, blend);
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            std::uint32_t i0 = base + r * (sides + 1) + s, i1 = i0 + 1, i2 = i0 + sides + 1, i3 = i2 + 1;
            Vec3 mid = (positions[i0] + positions[i3]) * 0.5f;
            // Outward is the quad's middle minus its nearest point on the axis.
            Vec3 out = mid - (a + d * dot(mid - a, d));
            addTri(i0, i1, i3, out);
            addTri(i0, i3, i2, out);
        }
    // Caps.
    for (int end = 0; end < 2; ++end) {
        Vec3 c = end ? b : a;
        float rad = end ? rb : ra;
        // The far cap follows bone2 entirely, as the last ring of the side does, so the two stay
        // together when the joint bends.
        int bn = end && bone2 >= 0 ? bone2 : bone0;
        Vec3 n = end ? d : d * -1.0f;
        // The caps repeat the rim with vertices of their own, since their normals point along the
        // axis and not outwards from the side.
        std::uint32_t centre = std::uint32_t(positions.size());
        addVertex(c, n, bandUv(band, 0.5f, end ? 1.0f : 0.0f), bn, -1, 0);
        for (int s = 0; s <= sides; ++s) {
            float ang = 2 * kPi * s / sides;
            addVertex(c + (side * std::cos(ang) + up * std::sin(ang)) * rad, n, bandUv(band, float(s) / sides, end ? 1.0f : 0.0f), bn, -1, 0);
        }
        for (int s = 0; s < sides; ++s) addTri(centre, centre + 1 + s, centre + 2 + s, n);
    }
}

// An ellipsoid with radii r, built from rows that run from the +Y pole to the -Y pole before rot
// is applied. Each row has one extra vertex for the texture seam, as in a tube.
void Model::blob(Vec3 c, Vec3 r, int b, int band, int rings, int sides, Quat rot) {
    std::uint32_t base = std::uint32_t(positions.size());
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * i / rings;
        for (int s = 0; s <= sides; ++s) {
            float th = 2 * kPi * s / sides;
            Vec3 unit{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            Vec3 p{unit.x * r.x, unit.y * r.y, unit.z * r.z};
            // The normal of an ellipsoid is the unit direction divided by the radii, not
            // multiplied: a flattened blob has normals that lean towards its short axis. The floor
            // of 1e-4 avoids a division by zero for a radius of 0.
            Vec3 n{unit.x / std::max(r.x, 1e-4f), unit.y / std::max(r.y, 1e-4f), unit.z / std::max(r.z, 1e-4f)};
            addVertex(c + rot * p, rot * n, bandUv(band, float(s) / sides, float(i) / rings), b, -1, 0);
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < sides; ++s) {
            std::uint32_t i0 = base + i * (sides + 1) + s, i1 = i0 + 1, i2 = i0 + sides + 1, i3 = i2 + 1;
            Vec3 out = (positions[i0] + positions[i3]) * 0.5f - c;
            // All vertices of a pole row share one point, so one triangle of each quad there has
            // no area. The first row leaves out the triangle with two corners at the top pole, the
            // last row the one with two at the bottom.
            if (i > 0) addTri(i0, i1, i3, out);
            if (i + 1 < rings) addTri(i0, i3, i2, out);
        }
}

// A flat rectangle that reaches from c by u and by v to either side, so both are half extents. It
// is built twice with opposite normals, so that it shows and is lit from both sides. The edge at
// +v takes the top of the band.
void Model::panel(Vec3 c, Vec3 u, Vec3 v, int b, int band) {
    Vec3 n = cross(u, v).normalized();
    for (int side = 0; side < 2; ++side) {
        Vec3 nn = side ? n * -1.0f : n;
        std::uint32_t base = std::uint32_t(positions.size());
        addVertex(c - u - v, nn, bandUv(band, 0, 1), b, -1, 0);
        addVertex(c + u - v, nn, bandUv(band, 1, 1), b, -1, 0);
        addVertex(c + u + v, nn, bandUv(band, 1, 0), b, -1, 0);
        addVertex(c - u + v, nn, bandUv(band, 0, 0), b, -1, 0);
        addTri(base, base + 1, base + 2, nn);
        addTri(base, base + 2, base + 3, nn);
    }
}

// Fills one band with the colour c, varied by noise and optional darker stripes. The result
// depends on the arguments alone, so the same model paints the same picture on every run. The
// first call creates the whole picture in opaque white, and bands that are never painted stay so.
void Model::paintBand(int band, Color c, float grain, int stripes, float stripeDark, unsigned seed) {
    if (texture.empty()) texture.assign(size_t(textureSize) * textureSize * 4, 255);
    // Whole rows only: 256 rows in 6 bands give 42 each, and the last 4 rows are left white.
    int h = textureSize / bands;
    // Mixing in the band gives bands with the same seed different noise. The 1 keeps seed 0 with
    // band 0 from starting at 0, a state this xorshift generator never leaves.
    unsigned st = seed * 2654435761u + unsigned(band) * 40503u + 1;
    auto rnd = [&] { st ^= st << 13; st ^= st >> 17; st ^= st << 5; return (st & 0xFFFF) / 65535.0f; };
    for (int y = band * h; y < (band + 1) * h && y < textureSize; ++y)
        for (int x = 0; x < textureSize; ++x) {
            // Grain gives -grain to +grain and the wave up to 0.8 of that on top, so the shade
            // stays within 1 plus or minus 1.8 times grain; the clamp below catches what leaves
            // the colour range.
            float n = (rnd() - 0.5f) * 2 * grain;
            // A low wave as well as grain, so surfaces read as worn rather than flat.
            n += std::sin(x * 0.21f + band) * std::sin(y * 0.17f + seed) * grain * 0.8f;
            float shade = 1 + n;
            if (stripes > 0) {
                // Stripes run down the band, and each darkens the first 12% of its period. At a
                // width of 256 with 8 stripes the period is 32 pixels, of which the first 4 are
                // dark.
                float sx = std::fmod(x * stripes / float(textureSize), 1.0f);
                if (sx < 0.12f) shade *= 1 - stripeDark;
            }
            std::uint8_t* p = pixel(x, y);
            p[0] = std::uint8_t(std::clamp(c.r * shade, 0.0f, 1.0f) * 255);
            p[1] = std::uint8_t(std::clamp(c.g * shade, 0.0f, 1.0f) * 255);
            p[2] = std::uint8_t(std::clamp(c.b * shade, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
}

// [Writing] -------------------------------------------------------------------------------------

namespace {

// Gathers the bytes of the single glTF buffer while adding the views and accessors that describe
// them to m. It holds m by reference, so the model has to outlive it.
struct Bin {
    std::vector<unsigned char> data;
    tinygltf::Model& m;
    // Pads to a multiple of 4 before the offset is taken, because glTF wants accessor data aligned
    // to its component size: after 10 bytes the next view starts at 12. A target of 0 leaves the
    // field unset, as suits pictures, keyframes and matrices, which are neither vertices nor
    // indices.
    int view(const void* bytes, size_t n, int target = 0) {
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = data.size();
        v.byteLength = n;
        if (target) v.target = target;
        data.insert(data.end(), static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + n);
        m.bufferViews.push_back(v);
        return int(m.bufferViews.size()) - 1;
    }
    // Gives each array a view of its own with its elements tightly packed, so elemBytes has to
    // match type and comp, for example 12 for three floats. Returns the accessor's index.
    int accessor(const void* bytes, size_t count, int type, int comp, size_t elemBytes, int target = 0,
                 std::vector<double> mn = {}, std::vector<double> mx = {}) {
        tinygltf::Accessor a;
        a.bufferView = view(bytes, count * elemBytes, target);
        a.count = count;
        a.type = type;
        a.componentType = comp;
        a.minValues = std::move(mn);
        a.maxValues = std::move(mx);
        m.accessors.push_back(a);
        return int(m.accessors.size()) - 1;
    }
};

// Callback for stb_image_write, which may deliver the PNG in pieces; each is appended to the
// vector passed as ctx.
void pngWrite(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(ctx);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

}  // namespace

namespace {
// Three bytes become four characters, and missing bytes at the end count as 0 and show as '='. The
// single byte 77 gives 19 and 16 for the first two characters, so the result is "TQ==".
std::string base64(const std::vector<unsigned char>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        unsigned v = unsigned(in[i]) << 16 | (i + 1 < in.size() ? unsigned(in[i + 1]) << 8 : 0u) | (i + 2 < in.size() ? in[i + 2] : 0u);
        out += t[v >> 18 & 63];
        out += t[v >> 12 & 63];
        out += i + 1 < in.size() ? t[v >> 6 & 63] : '=';
        out += i + 2 < in.size() ? t[v & 63] : '=';
    }
    return out;
}
}  // namespace

// Returns false on failure and puts the reason into error if that is not null. Clips are written
// only for a model with bones.
bool Model::write(const std::string& path, bool binary, std::string* error) const {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "Nightreel modelgen";
    Bin bin{{}, m};

    // Mesh.
    tinygltf::Primitive prim;
    // The bounds start at the first vertex, not at the origin, which would otherwise be included
    // in a model that lies away from it. glTF requires them for positions.
    Vec3 mn = positions.empty() ? Vec3{} : positions[0], mx = mn;
    for (Vec3 p : positions) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
    prim.attributes["POSITION"] = bin.accessor(positions.data(), positions.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               12, TINYGLTF_TARGET_ARRAY_BUFFER, {mn.x, mn.y, mn.z}, {mx.x, mx.y, mx.z});
    prim.attributes["NORMAL"] = bin.accessor(normals.data(), normals.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, 12,
                                             TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["TEXCOORD_0"] = bin.accessor(uvs.data(), uvs.size(), TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, 8,
                                                 TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!bones.empty()) {
        prim.attributes["JOINTS_0"] = bin.accessor(joints.data(), joints.size(), TINYGLTF_TYPE_VEC4,
                                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 8, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.attributes["WEIGHTS_0"] = bin.accessor(weights.data(), weights.size(), TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                    16, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    prim.indices = bin.accessor(indices.data(), indices.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 4,
                                TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    // Refers to the one material, which is added further down.
    prim.material = 0;

    // Material and its picture, embedded as PNG.
    tinygltf::Material mat;
    mat.name = "Painted";
    mat.pbrMetallicRoughness.baseColorFactor = {baseColor.r, baseColor.g, baseColor.b, baseColor.a};
    mat.pbrMetallicRoughness.metallicFactor = 0;
    mat.pbrMetallicRoughness.roughnessFactor = 0.9;
    if (!texture.empty()) {
        std::vector<unsigned char> png;
        stbi_write_png_to_func(&pngWrite, &png, textureSize, textureSize, 4, texture.data(), textureSize * 4);
        tinygltf::Image img;
        img.name = "Painted";
        img.mimeType = "image/png";
        // A binary file keeps the PNG in its buffer; a text file carries it inline as a data URI.
        if (binary) img.bufferView = bin.view(png.data(), png.size());
        else img.uri = "data:image/png;base64," + base64(png);
        img.as_is = true;
        m.images.push_back(img);
        tinygltf::Sampler s;
        s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        m.samplers.push_back(s);
        tinygltf::Texture t;
        t.source = 0;
        t.sampler = 0;
        m.textures.push_back(t);
        mat.pbrMetallicRoughness.baseColorTexture.index = 0;
        // The glow map reuses the mesh's texture coordinates, so it must have the painting's size
        // and bands. It becomes image and texture 1, which relies on the painting having been
        // added first as 0.
        if (!glowBands.empty()) {
            // The glow map is the painting with every band but the glowing ones black.
            std::vector<std::uint8_t> glow(texture.size(), 0);
            int h = textureSize / bands;
            for (int band : glowBands)
                for (int y = band * h; y < (band + 1) * h && y < textureSize; ++y)
                    std::memcpy(&glow[size_t(y) * textureSize * 4], &texture[size_t(y) * textureSize * 4], size_t(textureSize) * 4);
            // Rows that were not copied still have alpha 0; this makes the whole map opaque.
            for (size_t i = 3; i < glow.size(); i += 4) glow[i] = 255;
            std::vector<unsigned char> gpng;
            stbi_write_png_to_func(&pngWrite, &gpng, textureSize, textureSize, 4, glow.data(), textureSize * 4);
            tinygltf::Image gi;
            gi.name = "Glow";
            gi.mimeType = "image/png";
            if (binary) gi.bufferView = bin.view(gpng.data(), gpng.size());
            else gi.uri = "data:image/png;base64," + base64(gpng);
            gi.as_is = true;
            m.images.push_back(gi);
            tinygltf::Texture gt;
            gt.source = 1;
            gt.sampler = 0;
            m.textures.push_back(gt);
            mat.emissiveTexture.index = 1;
        }
    }
    if (!(emissive == Color::black()) || !glowBands.empty()) {
        // The emissive factor multiplies the glow map and is black by default in glTF, which would
        // put the glow out. White lets the map's own colours through when no emissive colour is
        // set.
        Color e = emissive == Color::black() ? Color::white() : emissive;
        mat.emissiveFactor = {e.r, e.g, e.b};
    }
    m.materials.push_back(mat);

    tinygltf::Mesh mesh;
    mesh.name = "Body";
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);

    tinygltf::Scene scene;
    if (bones.empty()) {
        tinygltf::Node n;
        n.name = "Mesh";
        n.mesh = 0;
        m.nodes.push_back(n);
        scene.nodes.push_back(0);
    } else {
        // Bones first (node i is bone i), then the skinned mesh's node beside the root bone.
        for (size_t i = 0; i < bones.size(); ++i) {
            tinygltf::Node n;
            n.name = bones[i].name;
            // Node translations are relative to the parent, while heads are in model space. A head
            // at height 1.5 under a parent at 1.0 gives 0.5. Nodes get no rotation, so each bone's
            // axes are those of the model at rest.
            Vec3 rel = bones[i].parent >= 0 ? bones[i].head - bones[bones[i].parent].head : bones[i].head;
            n.translation = {rel.x, rel.y, rel.z};
            m.nodes.push_back(n);
        }
        // Bones without a parent become roots of the scene; the others hang below their parent's
        // node.
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].parent >= 0) m.nodes[bones[i].parent].children.push_back(int(i));
            else scene.nodes.push_back(int(i));
        tinygltf::Node body;
        body.name = "Mesh";
        body.mesh = 0;
        body.skin = 0;
        m.nodes.push_back(body);
        scene.nodes.push_back(int(m.nodes.size()) - 1);
        tinygltf::Skin skin;
        skin.name = "Skeleton";
        std::vector<float> ibm;
        for (size_t i = 0; i < bones.size(); ++i) {
            skin.joints.push_back(int(i));
            const Vec3 h = bones[i].head;
            // Column by column, as glTF stores matrices, so the translation comes last. As bones
            // have no rotation at rest, moving the head to the origin is the whole inverse bind
            // matrix.
            const float mtx[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -h.x, -h.y, -h.z, 1};
            ibm.insert(ibm.end(), mtx, mtx + 16);
        }
        skin.inverseBindMatrices = bin.accessor(ibm.data(), bones.size(), TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 64);
        // Bone 0 counts as the root here and for the clips' movement below, so the root has to be
        // the first bone added.
        skin.skeleton = 0;
        m.skins.push_back(skin);

        for (const Clip& c : clips) {
            tinygltf::Animation anim;
            anim.name = c.name;
            // One key more than there are intervals, as both ends get one: 0.5 s at 24 frames a
            // second gives 13 keys, 1/24 s apart. A length that does not divide evenly gets
            // slightly closer keys, so that the last still falls on the end. At least 2 keeps
            // frames - 1 from being 0.
            int frames = std::max(2, int(std::ceil(c.length * c.fps)) + 1);
            std::vector<float> times(frames);
            for (int f = 0; f < frames; ++f) times[f] = c.length * f / (frames - 1);
            // All channels of a clip share these key times. glTF requires the bounds for them.
            int input = bin.accessor(times.data(), times.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, 4, 0,
                                     {0.0}, {double(c.length)});
            // The pose function yields all bones for one moment, but a glTF channel wants one bone
            // over all moments, so the keys are sorted by bone here.
            std::vector<std::vector<float>> rot(bones.size());
            std::vector<float> root;
            std::vector<Quat> pose(bones.size());
            for (int f = 0; f < frames; ++f) {
                // Starts each frame from the rest pose, so a pose function need set only the bones
                // it moves and nothing carries over from the frame before.
                std::fill(pose.begin(), pose.end(), Quat::identity());
                Vec3 offset{};
                // A looping clip ends exactly where it starts.
                float t = c.loop && f == frames - 1 ? 0.0f : times[f];
                c.pose(t, pose, offset);
                for (size_t b = 0; b < bones.size(); ++b) {
                    // glTF rotations have to be unit quaternions, in the order x, y, z, w.
                    Quat q = pose[b].normalized();
                    rot[b].insert(rot[b].end(), {q.x, q.y, q.z, q.w});
                }
                // An animated translation replaces the node's own instead of adding to it, so the
                // root's rest position has to be part of each key.
                Vec3 rp = bones[0].head + offset;
                root.insert(root.end(), {rp.x, rp.y, rp.z});
            }
            // Every bone gets a rotation channel, even one that the clip leaves at rest.
            for (size_t b = 0; b < bones.size(); ++b) {
                tinygltf::AnimationSampler s;
                s.input = input;
                s.output = bin.accessor(rot[b].data(), frames, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, 16);
                s.interpolation = "LINEAR";
                anim.samplers.push_back(s);
                tinygltf::AnimationChannel ch;
                ch.sampler = int(anim.samplers.size()) - 1;
                ch.target_node = int(b);
                ch.target_path = "rotation";
                anim.channels.push_back(ch);
            }
            tinygltf::AnimationSampler s;
            s.input = input;
            s.output = bin.accessor(root.data(), frames, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, 12);
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel ch;
            ch.sampler = int(anim.samplers.size()) - 1;
            ch.target_node = 0;
            ch.target_path = "translation";
            anim.channels.push_back(ch);
            // The engine reads its wrap mode and events from the clip's extras.
            tinygltf::Value::Object extras;
            extras["wrap"] = tinygltf::Value(std::string(c.loop ? "loop" : "once"));
            if (!c.events.empty()) {
                tinygltf::Value::Array evs;
                for (const ClipEvent& e : c.events) {
                    tinygltf::Value::Object o;
                    o["time"] = tinygltf::Value(double(e.time));
                    o["function"] = tinygltf::Value(e.function);
                    evs.emplace_back(o);
                }
                extras["events"] = tinygltf::Value(evs);
            }
            anim.extras = tinygltf::Value(extras);
            m.animations.push_back(anim);
        }
    }
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    tinygltf::Buffer buf;
    // Has to come after the last use of bin, since views added later would point past the end of
    // this copy.
    buf.data = bin.data;
    m.buffers.push_back(buf);

    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    if (!binary) m.buffers[0].uri = "data:application/octet-stream;base64," + base64(m.buffers[0].data);
    if (!writer.WriteGltfSceneToStream(&m, out, false, binary)) {
        if (error) *error = "tinygltf could not write " + path;
        return false;
    }
    std::string bytes = out.str();
    // Parsing without exceptions yields a discarded value for bad text, which the next check turns
    // into an error.
    if (!binary) {
        // The library's text writer leaves out picture URIs it did not encode itself.
        nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        if (doc.is_discarded() || !doc.contains("images")) {
            if (error) *error = "tinygltf wrote no pictures into " + path;
            return false;
        }
        for (size_t i = 0; i < m.images.size() && i < doc["images"].size(); ++i) {
            doc["images"][i]["uri"] = m.images[i].uri;
            // In glTF a picture has either a URI or a buffer view, not both.
            doc["images"][i].erase("bufferView");
        }
        bytes = doc.dump();
    }
    // Rewrite only when the bytes change, so builds that made nothing new touch nothing.
    {
        std::ifstream in(path, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream is good here only if the file could be opened, so a missing file falls
        // through and is written. Both sides are read and written in binary mode, so the
        // comparison is exact.
        if (in && old == bytes) return true;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    // A file that could not be opened leaves the stream failed, so this one test covers opening as
    // well as writing.
    if (!f) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace nr::modelkit
