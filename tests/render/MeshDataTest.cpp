/*
 * Tests primitive meshes and the glTF loader through the MeshData they produce. The primitive
 * tests check sizes, counts, normals and winding. The glTF tests wrap one triangle in a small
 * document with triangleGltf, then parse it from memory, load it from disk, or break it in one
 * place and look for the cause in the error text. Both groups use expectOutwardWinding to compare
 * corner order with vertex normals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/render/MeshData.h"

namespace nr::gfx {
namespace {

// Takes the cross product of two edges as the side a triangle faces and compares it with the sum
// of its corner normals. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); with +Z normals the dot
// product is 3, and with two corners swapped -3. The ASSERTs return from this helper only, so the
// caller carries on.
void expectOutwardWinding(const MeshData& m, const char* what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    int wrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        Vec3 face = cross(b.position - a.position, c.position - a.position);
        // A zero dot product counts as wrong too, so a triangle without area fails the check.
        if (dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what << ": triangles that face inwards";
}

TEST(MeshData, PrimitivesHaveTheEngineSizesAndFaceOutwards) {
    struct Case { const char* name; Vec3 min, max; };
    const Case cases[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Plane", {-5, 0, -5}, {5, 0, 5}},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        Primitive p;
        // Has to be fatal: p has no initial value, and everything below depends on the lookup
        // having set it.
        ASSERT_TRUE(primitiveByName(c.name, p)) << c.name;
        EXPECT_STREQ(primitiveName(p), c.name);
        MeshData m = makePrimitive(p);
        Bounds b = m.bounds();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&b.min.x)[k], (&c.min.x)[k], 0.02f) << c.name << " min axis " << k;
            EXPECT_NEAR((&b.max.x)[k], (&c.max.x)[k], 0.02f) << c.name << " max axis " << k;
        }
        ASSERT_EQ(m.subMeshes.size(), 1u);
        EXPECT_EQ(m.subMeshes[0].indexCount, m.indices.size());
        expectOutwardWinding(m, c.name);
        for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-3f) << c.name;
    }
    Primitive p;
    EXPECT_FALSE(primitiveByName("cube", p)) << "names are case-sensitive, as the engine's are";
    EXPECT_FALSE(primitiveByName("Torus", p));
}

TEST(MeshData, PlaneIsTenByTenCellsAndQuadFacesTheCamera) {
    MeshData plane = makePrimitive(Primitive::Plane);
    // Ten cells a side need 11 x 11 = 121 vertices when neighbours share corners, and 10 x 10
    // cells x 2 triangles x 3 corners = 600 indices.
    EXPECT_EQ(plane.vertices.size(), 121u);
    EXPECT_EQ(plane.indices.size(), 600u);
    for (const Vertex& v : plane.vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    MeshData quad = makePrimitive(Primitive::Quad);
    for (const Vertex& v : quad.vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
}

// One triangle in glTF's frame: (0,0,0), (1,0,0), (0,1,0), counter-clockwise seen from +Z.
const char* kTriangleBin =
    // 3 positions (36 bytes) then 3 u16 indices (6 bytes) + 2 padding.
    "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

// Takes the buffer's uri so that a test can embed the bytes or name a file. The index view starts
// at 36, right behind the positions, and the declared 44 bytes include the padding.
std::string triangleGltf(const std::string& uri, const std::string& extraNode = "") {
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"mesh":0,"translation":[2,0,0])" + extraNode + R"(}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
      "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0.5,0.25,1,1]}}],
      "buffers":[{"byteLength":44,"uri":")" + uri + R"("}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
}

TEST(MeshData, GltfWithEmbeddedBufferIsMirroredIntoOurFrame) {
    MeshData m;
    std::string err;
    ASSERT_TRUE(parseGltf(triangleGltf(std::string("data:application/octet-stream;base64,") + kTriangleBin), "", nullptr, m, &err)) << err;
    ASSERT_EQ(m.vertices.size(), 3u);
    ASSERT_EQ(m.indices.size(), 3u);
    // Node translation +2 on glTF's X lands at -2 on ours.
    EXPECT_NEAR(m.bounds().min.x, -3.0f, 1e-5f);
    // The corners at x = 0 and 1 move to 2 and 3 and are then negated to -2 and -3, so the file's
    // largest x becomes the smallest.
    EXPECT_NEAR(m.bounds().max.x, -2.0f, 1e-5f);
    // glTF's front (+Z, towards the viewer at +Z) keeps facing +Z after the mirror, and the
    // winding agrees with the normals the loader made.
    for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
    // Negating one axis reverses the direction in which a triangle turns, so this holds only if
    // the loader reverses the corner order as well.
    expectOutwardWinding(m, "gltf triangle");
    ASSERT_EQ(m.subMeshes.size(), 1u);
    EXPECT_EQ(m.subMeshes[0].baseColor, (Color{0.5f, 0.25f, 1, 1}));
}

TEST(MeshData, GltfReadsItsBinFileFromItsOwnFolder) {
    std::string dir = ::testing::TempDir() + "nr_gltf/";
    std::system(("mkdir -p " + dir).c_str());
    // Decode the same bytes into a file.
    MeshData probe;
    ASSERT_TRUE(parseGltf(triangleGltf(std::string("data:application/octet-stream;base64,") + kTriangleBin), "", nullptr, probe, nullptr));
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The fourth index is padding: 36 + 4 x 2 gives the 44 bytes the document declares.
    const unsigned short idx[4] = {0, 1, 2, 0};
    {
        // The inner block closes the stream, which flushes tri.bin to disk before loadGltf opens
        // it.
        std::ofstream bin(dir + "tri.bin", std::ios::binary);
        bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
        bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
        std::ofstream(dir + "tri.gltf") << triangleGltf("tri.bin");
    }
    MeshData m;
    std::string err;
    ASSERT_TRUE(loadGltf(dir + "tri.gltf", m, &err)) << err;
    ASSERT_EQ(m.vertices.size(), probe.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_EQ(m.vertices[i].position, probe.vertices[i].position);
}

TEST(MeshData, MalformedGltfIsRefusedWithTheCause) {
    const std::string data = std::string("data:application/octet-stream;base64,") + kTriangleBin;
    std::string good = triangleGltf(data);
    // Replaces the first match in the good document, so a case built with it differs in one spot.
    // If the snippet is not there, replace throws std::out_of_range after the EXPECT has named it.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case { std::string json; const char* expect; };
    // 300 VEC3 positions need 3600 bytes from a 36-byte view; 4000 bytes are declared but 44
    // embedded; accessor 7 is asked for when there are two; node 0 as its own child would recurse
    // for ever without a depth limit; three 2-byte indices do not fit in 2 bytes.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {replaced("\"version\":\"2.0\"", "\"version\":\"1.0\""), "glTF 2"},
        {triangleGltf("../outside.bin"), "leaves the model's folder"},
        {triangleGltf("/etc/passwd"), "leaves the model's folder"},
        {replaced("\"count\":3,\"type\":\"VEC3\"", "\"count\":300,\"type\":\"VEC3\""), "runs past"},
        {replaced("\"byteLength\":44", "\"byteLength\":4000"), "byteLength"},
        {replaced("\"indices\":1", "\"indices\":7"), "out of range"},
        {replaced("\"mesh\":0", "\"mesh\":0,\"children\":[0]"), "too deep"},
        {replaced("\"type\":\"SCALAR\"", "\"type\":\"VEC2\""), "expected SCALAR"},
        {replaced("\"byteOffset\":36,\"byteLength\":6", "\"byteOffset\":36,\"byteLength\":2"), "runs past"},
        {replaced("\"translation\":[2,0,0]", "\"translation\":[2,\"x\",0]"), "numbers"},
    };
    for (const Case& c : cases) {
        MeshData m;
        std::string err;
        EXPECT_FALSE(parseGltf(c.json, "", nullptr, m, &err)) << c.expect;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
        EXPECT_TRUE(m.vertices.empty());
    }
}

TEST(MeshData, IndexPastTheVerticesIsRefused) {
    // Indices 0, 1, 2 with the third patched to 9 through a second buffer.
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const unsigned short idx[4] = {0, 1, 9, 0};
    std::string bytes(reinterpret_cast<const char*>(pos), sizeof pos);
    bytes.append(reinterpret_cast<const char*>(idx), sizeof idx);
    static const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Base64: three bytes make 24 bits, cut into four groups of 6 that pick letters from tbl. The
    // 44 bytes leave 2 over after 14 full rounds, so the text ends in three letters and one '='.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Where char is signed, a byte such as the 0x80 in 1.0f would turn negative without the
        // cast, and its sign bits would spill into the other bytes.
        unsigned v = (unsigned char)bytes[i] << 16 | (i + 1 < bytes.size() ? (unsigned char)bytes[i + 1] << 8 : 0) |
                     (i + 2 < bytes.size() ? (unsigned char)bytes[i + 2] : 0);
        b64 += tbl[v >> 18 & 63];
        b64 += tbl[v >> 12 & 63];
        b64 += i + 1 < bytes.size() ? tbl[v >> 6 & 63] : '=';
        b64 += i + 2 < bytes.size() ? tbl[v & 63] : '=';
    }
    MeshData m;
    std::string err;
    EXPECT_FALSE(parseGltf(triangleGltf("data:application/octet-stream;base64," + b64), "", nullptr, m, &err));
    EXPECT_NE(err.find("past the vertex count"), std::string::npos) << err;
}

}  // namespace
}  // namespace nr::gfx
