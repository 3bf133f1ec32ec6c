// glTF 2.0 through tinygltf.
//
// Index
//   [SECTION] Checks before the library    JSON, version, names of outside files
//   [SECTION] Accessors                    bounds-checked reads of typed buffer data
//   [SECTION] Nodes                        hierarchy in parent-first order, unique names
//   [SECTION] Meshes and materials
//   [SECTION] Skins and animations
//   [SECTION] Entry points                 load, parse, cache, flatten, CPU skinning
#include "engine/render/Gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Files.h"

namespace nr::gfx {

namespace {

// Thrown by fail() at the first thing wrong with a model and caught in parseModel, which empties
// the result and turns `what` into the caller's error text. It does not derive from
// std::exception, so it needs its own handler; code that reaches these checks by another way than
// parseModel must catch it too.
struct GltfError {
    std::string what;
};
// Because control does not come back from here, every check below works as a guard: the code after
// it may rely on what was tested without testing again.
[[noreturn]] void fail(const std::string& what) { throw GltfError{what}; }

std::string str(size_t v) { return std::to_string(v); }

// [SECTION] Checks before the library ---------------------------------------------------------

bool safeRelativeName(const std::string& name) {
    // The reason is dropped on purpose of brevity here: precheck writes its own message, which
    // names the list and the entry number.
    std::string why;
    return Assets::isSafeName(name, why);
}

// What tinygltf would take on trust: the version, and that no file outside the model's folder
// is named. The library then reads the document.
void precheck(const nlohmann::json& doc, const GltfLimits& limits, const std::string& baseDir) {
    // The lookups by key below need an object, so a document that is a bare list or number has to
    // stop here.
    if (!doc.is_object()) fail("not a JSON object");
    const auto& asset = doc.value("asset", nlohmann::json::object());
    // A missing version, or one written as a number instead of a string, reads as "" and so fails
    // the next test with an ordinary message rather than with a JSON type exception.
    std::string version = asset.is_object() && asset.contains("version") && asset["version"].is_string()
                              ? asset["version"].get<std::string>() : "";
    // rfind from position 0 is a prefix test: "2.0" and "2.1" pass, while "2", "20.0" and "" do
    // not.
    if (version.rfind("2.", 0) != 0) fail("not glTF 2.x (asset.version \"" + version + "\")");
    for (const char* list : {"buffers", "images"}) {
        auto it = doc.find(list);
        // A model may have no buffers or no images; a list that is absent or of the wrong type is
        // passed over here and left to the library.
        if (it == doc.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& e = (*it)[i];
            // An entry without a uri names no outside file, for example a buffer held in the
            // binary chunk, so there is no name to check.
            if (!e.is_object() || !e.contains("uri") || !e["uri"].is_string()) continue;
            std::string u = e["uri"].get<std::string>();
            // A data URI carries its bytes in the text itself and must not be judged as a file
            // name.
            if (u.rfind("data:", 0) == 0) continue;
            if (!safeRelativeName(u)) fail(std::string(list) + "[" + str(i) + "]: \"" + u + "\" leaves the model's folder");
        }
    }
    // A data URI shorter than its byteLength, and accessor indices past the list, are said in
    // our words (the library's messages do not name the field).
    if (auto it = doc.find("buffers"); it != doc.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& b = (*it)[i];
            if (!b.is_object() || !b.contains("uri") || !b["uri"].is_string()) continue;
            std::string u = b["uri"].get<std::string>();
            // Stays 0 when byteLength is absent or negative, and then the file size test below
            // cannot fail.
            size_t declared = b.contains("byteLength") && b["byteLength"].is_number_unsigned() ? b["byteLength"].get<size_t>() : 0;
            if (u.rfind("data:", 0) != 0) {
                std::error_code ec;
                // The file is measured without being read. One that cannot be measured sets ec and
                // is passed on, so that opening it remains the library's business; baseDir is
                // joined as it is and must therefore end in a slash or be empty.
                auto size = std::filesystem::file_size(baseDir + u, ec);
                if (!ec && size < declared) fail("buffers[" + str(i) + "]: \"" + u + "\" holds " + str(size) + " bytes, byteLength says " + str(declared));
                continue;
            }
            size_t comma = u.find(',');
            if (comma == std::string::npos) continue;
            // Works out the decoded size from the text length alone. For "AAECAw==" after the
            // comma, chars is 8 and padding is 2, which gives 8 / 4 * 3 - 2 = 4 bytes.
            size_t chars = u.size() - comma - 1, padding = 0;
            while (padding < 2 && chars > padding && u[u.size() - 1 - padding] == '=') ++padding;
            // The min keeps this unsigned subtraction from wrapping: a text of just "==" has a
            // padding of 2 but no whole group of four, so bytes comes out as 0 and not as a huge
            // number.
            size_t bytes = chars / 4 * 3 - std::min(padding, chars / 4 * 3);
            if (b.contains("byteLength") && b["byteLength"].is_number_unsigned() && b["byteLength"].get<size_t>() > bytes)
                fail("buffers[" + str(i) + "]: holds " + str(bytes) + " bytes, byteLength says " + str(b["byteLength"].get<size_t>()));
        }
    // A document without an accessors list counts as having none, so that any index into it is
    // refused below.
    size_t accessors = doc.contains("accessors") && doc["accessors"].is_array() ? doc["accessors"].size() : 0;
    auto accessorIndex = [&](const nlohmann::json& v, const std::string& where) {
        // The tests run from left to right, and the type has to be known before get() is called.
        // An unsigned value too big for long long turns negative when it is read, so it is refused
        // by the second test.
        if (!v.is_number_integer() || v.get<long long>() < 0 || static_cast<size_t>(v.get<long long>()) >= accessors)
            fail(where + " " + v.dump() + " is out of range");
    };
    if (auto it = doc.find("meshes"); it != doc.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& mesh = (*it)[i];
            if (!mesh.is_object() || !mesh.contains("primitives") || !mesh["primitives"].is_array()) continue;
            for (size_t p = 0; p < mesh["primitives"].size(); ++p) {
                const auto& prim = mesh["primitives"][p];
                // Built once for each primitive so that the message points at the exact entry, for
                // example meshes[0].primitives[2].
                std::string where = "meshes[" + str(i) + "].primitives[" + str(p) + "]";
                if (!prim.is_object()) fail(where + " is not an object");
                if (prim.contains("indices")) accessorIndex(prim["indices"], where + ": \"indices\"");
                if (prim.contains("attributes") && prim["attributes"].is_object())
                    for (const auto& [name, v] : prim["attributes"].items()) accessorIndex(v, where + ": attribute " + name);
            }
        }
    // The cap is applied to the JSON, before the library builds its nodes. It also bounds
    // Builder::nodes(), whose search for sibling names goes over all earlier nodes and so grows
    // with the square of the count.
    if (auto it = doc.find("nodes"); it != doc.end() && it->is_array() && it->size() > limits.maxNodes)
        fail("more than " + str(limits.maxNodes) + " nodes");
    // tinygltf reads numbers leniently; a wrong type in a transform is a broken file.
    if (auto it = doc.find("nodes"); it != doc.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& n = (*it)[i];
            if (!n.is_object()) fail("nodes[" + str(i) + "] is not an object");
            // Only the kind of the values is tested here; how many there must be (3, 4 or 16) is
            // checked in Builder::transformOf, after the library has read them.
            for (const char* key : {"translation", "rotation", "scale", "matrix"})
                if (auto k = n.find(key); k != n.end())
                    if (!k->is_array() || !std::all_of(k->begin(), k->end(), [](const auto& x) { return x.is_number(); }))
                        fail("nodes[" + str(i) + "]: \"" + key + "\" must hold numbers");
        }
}

// Handed to the library as an untyped pointer and cast back in fsRead, so it has to outlive the
// load and the pointer must not be of another type.
struct FsContext {
    std::string baseDir;
    size_t maxBytes;
};

bool fsExists(const std::string& path, void*) {
    // With an error_code the query returns false on failure instead of throwing through the
    // library. A folder also counts as not there.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
// Paths are used as written: no home folder or environment variable is filled in.
std::string fsExpand(const std::string& path, void*) { return path; }
bool fsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const FsContext& c = *static_cast<const FsContext*>(user);
    std::string why;
    // The byte limit holds for each file by itself, the same limit that loadModel puts on the
    // model file. The reason is appended to err, because the library may have put text there
    // already.
    if (!readWholeFile(path, c.maxBytes, *out, why)) {
        if (err) *err += why;
        return false;
    }
    return true;
}
// The library's callback set has a slot for writing; refusing here means that a call to it gives
// an error and touches no file.
bool fsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are never written";
    return false;
}

bool decodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
    Image img;
    std::string why;
    // The size is clamped before the cast, since a negative int would become an enormous size_t.
    if (!decodeImage(bytes, static_cast<size_t>(std::max(0, size)), img, &why)) {
        if (err) *err += "images[" + std::to_string(index) + "]: " + why;
        return false;
    }
    image->width = img.width;
    image->height = img.height;
    // The pixels are described as four channels of eight bits each. Builder::pictureAt depends on
    // it: it accepts a picture only when it holds exactly width * height * 4 bytes.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(img.rgba);
    return true;
}

// [SECTION] Accessors ---------------------------------------------------------------------------

struct Reader {
    const tinygltf::Model& m;
    const GltfLimits& limits;

    static int components(int type) {
        switch (type) {
            case TINYGLTF_TYPE_SCALAR: return 1;
            case TINYGLTF_TYPE_VEC2: return 2;
            case TINYGLTF_TYPE_VEC3: return 3;
            case TINYGLTF_TYPE_VEC4: return 4;
            case TINYGLTF_TYPE_MAT4: return 16;
            // Other types give 0, but read() does not get that far with them: the accessor's type
            // has to equal the one asked for, and the callers ask only for types listed here.
            default: return 0;
        }
    }
    static const char* typeName(int type) {
        switch (type) {
            case TINYGLTF_TYPE_SCALAR: return "SCALAR";
            case TINYGLTF_TYPE_VEC2: return "VEC2";
            case TINYGLTF_TYPE_VEC3: return "VEC3";
            case TINYGLTF_TYPE_VEC4: return "VEC4";
            case TINYGLTF_TYPE_MAT4: return "MAT4";
            default: return "?";
        }
    }

    // Reads accessor `index` as `want` components per element, as floats (normalised integers
    // scaled to 0..1) or as integers; the callback gets (element, floats, integers).
    template <class Fn>
    size_t read(int index, int wantType, bool integers, Fn&& emit) const {
        // Each index is tested before it is used, going from accessor to buffer view to buffer, so
        // a broken link ends in a message that names it. The callback runs once per element in
        // order, and the return value is the element count, which callers compare with their own.
        if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) fail("accessor " + std::to_string(index) + " is out of range");
        const tinygltf::Accessor& a = m.accessors[index];
        std::string where = "accessors[" + std::to_string(index) + "]";
        if (a.type != wantType) fail(where + ": type " + typeName(a.type) + ", expected " + typeName(wantType));
        // A sparse accessor keeps replacement values apart from its base data; reading the base
        // alone would give wrong numbers without a word, so the model is refused.
        if (a.sparse.isSparse) fail(where + ": sparse accessors are not read");
        // Three times the vertex limit leaves room for index lists, which have three entries a
        // triangle. Bounding the count here also comes before it is multiplied by the stride
        // below.
        if (a.count > limits.maxVertices * 3) fail(where + ": count is too large");
        int ct = a.componentType;
        // Size in bytes of one component, as used by the switch below: 1 for 5120 and 5121, 2 for
        // 5122 and 5123, 4 for 5125 and 5126. Zero marks a type that the switch must not see,
        // because its default branch treats what is left as a signed byte.
        size_t csize = (ct == 5120 || ct == 5121) ? 1 : (ct == 5122 || ct == 5123) ? 2 : (ct == 5125 || ct == 5126) ? 4 : 0;
        if (!csize) fail(where + ": unknown componentType " + std::to_string(ct));
        // Only floats are turned away. Signed types pass, but a negative value is widened to a
        // huge unsigned one (-1 becomes 4294967295), which the callers' range checks on joints and
        // vertex indices then refuse.
        if (integers && ct == TINYGLTF_COMPONENT_TYPE_FLOAT) fail(where + ": must hold unsigned integers");
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) fail(where + ": bufferView is out of range");
        const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
        std::string vwhere = "bufferViews[" + std::to_string(a.bufferView) + "]";
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) fail(vwhere + ": buffer is out of range");
        const std::vector<unsigned char>& buf = m.buffers[v.buffer].data;
        int comps = components(a.type);
        size_t elem = csize * comps;
        // A stride of 0 means tightly packed elements. Otherwise the elements are interleaved with
        // other data, and the stride is the distance between the starts of two neighbours.
        size_t stride = v.byteStride ? v.byteStride : elem;
        // A stride below the element size would make elements overlap; 252 is the largest one that
        // glTF allows.
        if (stride < elem || stride > 252) fail(vwhere + ": bad byteStride");
        // The offset is tested first and the length is then compared with what remains, so the
        // unsigned subtraction cannot wrap, and no sum of offset and length is formed that could
        // overflow.
        if (v.byteOffset > buf.size() || v.byteLength > buf.size() - v.byteOffset) fail(vwhere + ": runs past its buffer");
        // The last element needs only its own bytes, not a full stride. Three VEC3 floats at a
        // stride of 32 need 2 * 32 + 12 = 76 bytes, not 96. An empty accessor is let through, as
        // count - 1 would wrap at 0; the loop then does nothing.
        if (a.count > 0 && (a.byteOffset > v.byteLength || (a.count - 1) * stride + elem > v.byteLength - a.byteOffset))
            fail(where + ": runs past its bufferView");
        const unsigned char* base = buf.data() + v.byteOffset + a.byteOffset;
        // Scratch space for one element, large enough for a MAT4. It is overwritten by the next
        // element, so a callback must copy what it wants to keep.
        float f[16];
        std::uint32_t u[16];
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = base + i * stride;
            for (int c = 0; c < comps; ++c) {
                const unsigned char* q = p + c * csize;
                // Values are copied with memcpy because nothing here guarantees that an offset
                // suits the type's alignment. Normalised integers are divided by their largest
                // value: 65535 gives 1. For signed ones the negative end goes slightly past -1
                // (-32768 / 32767), hence the clamp.
                switch (ct) {
                    case 5126: std::memcpy(&f[c], q, 4); u[c] = 0; break;
                    case 5125: std::memcpy(&u[c], q, 4); f[c] = float(u[c]); break;
                    case 5123: { std::uint16_t s; std::memcpy(&s, q, 2); u[c] = s; f[c] = a.normalized ? s / 65535.0f : float(s); break; }
                    case 5122: { std::int16_t s; std::memcpy(&s, q, 2); u[c] = std::uint32_t(s); f[c] = a.normalized ? std::max(s / 32767.0f, -1.0f) : float(s); break; }
                    case 5121: u[c] = q[0]; f[c] = a.normalized ? q[0] / 255.0f : float(q[0]); break;
                    default: { std::int8_t s; std::memcpy(&s, q, 1); u[c] = std::uint32_t(s); f[c] = a.normalized ? std::max(s / 127.0f, -1.0f) : float(s); break; }
                }
                // One NaN or infinity would spread through normals, bounds and matrices, so it is
                // stopped at the source. In integer mode the floats are only a by-product and are
                // not tested.
                if (!integers && !std::isfinite(f[c])) fail(where + ": holds a number that is not finite");
            }
            emit(i, f, u);
        }
        return a.count;
    }
};

// glTF's right-handed frame into ours: mirror X.
Vec3 mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps the turn about X and reverses the turns about Y and Z. A quarter turn about Y,
// {0, 0.707, 0, 0.707}, becomes {0, -0.707, 0, 0.707}. It has to match the mirror of vectors, or
// rotated children would land in the wrong place.
Quat mirror(Quat q) { return {q.x, -q.y, -q.z, q.w}; }
// The same as putting the X mirror on both sides of the matrix: an entry in row 0 or column 0
// changes sign once, while the corner (0, 0) changes twice and so stays. The X translation at (0,
// 3) is negated, in step with the mirror for positions.
Mat4 mirror(const Mat4& m) {
    Mat4 r = m;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row == 0) != (col == 0)) r.at(row, col) = -m.at(row, col);
    return r;
}

// Determinant of the upper 3x3 part. Here only its sign matters: below zero means that the
// transform mirrors, which turns triangles inside out.
float det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// The three axes must be of unit length, at right angles and right-handed; transformOf removes the
// scale and any mirroring first.
Quat quatFromBasis(Vec3 x, Vec3 y, Vec3 z) {
    // Shepperd's method on the rotation matrix with columns x, y, z.
    float m00 = x.x, m10 = x.y, m20 = x.z, m01 = y.x, m11 = y.y, m21 = y.z, m02 = z.x, m12 = z.y, m22 = z.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it has picked as large, so that s stays well
    // away from zero. The identity has a trace of 3, so s = 4 and w = 1. A half turn about X has a
    // trace of -1 and takes the next branch, where s = 4 and x = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// [SECTION] Nodes ---------------------------------------------------------------------------------

std::string cleanName(std::string n, const char* fallback, size_t index) {
    // '/' separates the names in a node's path, so one inside a name would look like an extra
    // level. The cast to unsigned keeps the bytes of UTF-8 letters, which can be negative as char,
    // from being taken for control characters.
    for (char& c : n)
        if (c == '/' || c == '#' || static_cast<unsigned char>(c) < 32) c = '_';
    if (n.empty()) n = fallback + std::to_string(index);
    return n;
}

// Turns the library's model into ModelData. build() sets the order: nodes() fills ourIndex and the
// paths, the meshes follow, skins() needs both, and animations() needs the node paths. Problems
// are raised through fail(), which leaves `out` half filled until parseModel clears it.
struct Builder {
    const tinygltf::Model& m;
    const GltfLimits& limits;
    ModelData& out;
    Reader reader{m, limits};
    std::vector<int> ourIndex;  // glTF node -> ours, -1 when not in the scene
    // Pictures already converted, by image index, so that materials which share an image also
    // share one copy of its pixels.
    std::map<int, std::shared_ptr<const Image>> images;
    // Summed over all meshes of the model, so the vertex limit cannot be passed by splitting the
    // geometry into many meshes.
    size_t totalVertices = 0;

    void nodes() {
        ourIndex.assign(m.nodes.size(), -1);
        std::vector<int> roots;
        if (!m.scenes.empty()) {
            // A negative defaultScene means that the file names none, and the first scene is
            // taken. Nodes that belong only to other scenes keep -1 in ourIndex.
            int si = m.defaultScene >= 0 ? m.defaultScene : 0;
            if (static_cast<size_t>(si) >= m.scenes.size()) fail("scene " + std::to_string(si) + " is out of range");
            roots = m.scenes[si].nodes;
        } else {
            // Without scenes, the roots are the nodes that no other node lists as a child. A child
            // index outside the list is skipped for now; the walk below reports it if it gets to
            // that parent.
            std::vector<bool> child(m.nodes.size());
            for (const auto& n : m.nodes)
                for (int c : n.children)
                    if (c >= 0 && static_cast<size_t>(c) < child.size()) child[c] = true;
            for (size_t i = 0; i < m.nodes.size(); ++i)
                if (!child[i]) roots.push_back(int(i));
        }
        // Depth first, parents before children.
        struct Item { int node, parent, depth; };
        std::vector<Item> stack;
        // Pushed in reverse because a stack gives back the last item first; the roots, and the
        // children further down, are thus visited in file order.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1, 0});
        while (!stack.empty()) {
            Item it = stack.back();
            stack.pop_back();
            std::string where = "nodes[" + std::to_string(it.node) + "]";
            if (it.node < 0 || static_cast<size_t>(it.node) >= m.nodes.size()) fail(where + " is out of range");
            // An explicit stack with a depth limit is used instead of recursion, so a very deep
            // tree ends in a message and not in an exhausted call stack.
            if (it.depth > limits.maxDepth) fail(where + ": node tree is too deep or has a cycle");
            // A node that already has an index was reached before. Refusing it ends cycles and
            // also keeps a node from having two parents, since ModelNode holds only one.
            if (ourIndex[it.node] >= 0) fail(where + ": node tree is too deep or has a cycle (a node with two parents)");
            const tinygltf::Node& n = m.nodes[it.node];
            ModelNode node;
            node.parent = it.parent;
            node.name = cleanName(n.name, "node", size_t(it.node));
            // Three siblings called "arm" become "arm", "arm_2" and "arm_3". The suffix is put on
            // the cleaned original each time, so it does not pile up, and equal names under
            // different parents are left alone.
            for (int tries = 2;; ++tries) {  // unique among siblings, so that a path names one node
                bool clash = false;
                for (const ModelNode& o : out.nodes)
                    if (o.parent == node.parent && o.name == node.name) clash = true;
                if (!clash) break;
                node.name = cleanName(n.name, "node", size_t(it.node)) + "_" + std::to_string(tries);
            }
            // The parent is already in out.nodes with its final name, so its path can simply be
            // extended. Renaming a node after this point would leave its descendants' paths and
            // the animation tracks behind.
            node.path = it.parent >= 0 ? out.nodes[it.parent].path + "/" + node.name : node.name;
            transformOf(n, node, where);
            // Mesh and skin keep the file's own numbering, as build() and skins() store their
            // results in that same order. Only the node indices are renumbered.
            node.mesh = n.mesh;
            node.skin = n.skin;
            if (n.mesh >= 0 && static_cast<size_t>(n.mesh) >= m.meshes.size()) fail(where + ": mesh is out of range");
            if (n.skin >= 0 && static_cast<size_t>(n.skin) >= m.skins.size()) fail(where + ": skin is out of range");
            // Taken before the push, when the size is the index that the new node is about to get.
            ourIndex[it.node] = int(out.nodes.size());
            out.nodes.push_back(std::move(node));
            int self = ourIndex[it.node];
            for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.push_back({*c, self, it.depth + 1});
        }
    }

    static void transformOf(const tinygltf::Node& n, ModelNode& node, const std::string& where) {
        if (n.matrix.size() == 16) {
            Mat4 mm;
            // The matrix is stored column by column: 0 to 2, 4 to 6 and 8 to 10 are the axes, and
            // 12 to 14 the translation.
            for (int i = 0; i < 16; ++i) mm.m[i] = float(n.matrix[i]);
            Vec3 x{mm.m[0], mm.m[1], mm.m[2]}, y{mm.m[4], mm.m[5], mm.m[6]}, z{mm.m[8], mm.m[9], mm.m[10]};
            Vec3 s{x.length(), y.length(), z.length()};
            // An axis of almost no length has no direction, and the division by its length below
            // would give infinities.
            if (s.x < 1e-12f || s.y < 1e-12f || s.z < 1e-12f) fail(where + ": matrix has no volume");
            // A quaternion cannot mirror, so the reflection is moved into the X scale. For the
            // diagonal (1, -2, 1) the lengths are (1, 2, 1) and s.x becomes -1; the basis is then
            // a half turn about Z, and with the scale (-1, 2, 1) it gives the same matrix again.
            if (det3(mm) < 0) s.x = -s.x;
            node.translation = {mm.m[12], mm.m[13], mm.m[14]};
            node.rotation = quatFromBasis(x * (1 / s.x), y * (1 / s.y), z * (1 / s.z));
            node.scale = s;
        } else {
            // The library leaves an empty list for a property that the file does not have. Empty
            // thus means that ModelNode's default stays, while any other wrong length is an error.
            if (!n.matrix.empty()) fail(where + ": \"matrix\" must hold 16 numbers");
            if (n.translation.size() == 3) node.translation = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
            else if (!n.translation.empty()) fail(where + ": \"translation\" must hold 3 numbers");
            if (n.rotation.size() == 4)
                node.rotation = Quat{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])}.normalized();
            else if (!n.rotation.empty()) fail(where + ": \"rotation\" must hold 4 numbers");
            if (n.scale.size() == 3) node.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
            else if (!n.scale.empty()) fail(where + ": \"scale\" must hold 3 numbers");
        }
        // The file's numbers are doubles, and one such as 1e300 becomes infinite as a float. The
        // test is on the final values for that reason.
        for (float v : {node.translation.x, node.translation.y, node.translation.z, node.rotation.x, node.rotation.y,
                        node.rotation.z, node.rotation.w, node.scale.x, node.scale.y, node.scale.z})
            if (!std::isfinite(v)) fail(where + ": transform numbers must be finite");
        // Translation and rotation change with the mirrored X axis. The scale does not: it acts
        // along the node's own axes, and mirroring before and after it cancels out.
        node.translation = mirror(node.translation);
        node.rotation = mirror(node.rotation);
    }

    // [SECTION] Meshes and materials ----------------------------------------------------------

    std::shared_ptr<const Image> picture(const tinygltf::TextureInfo& t) { return pictureAt(t.index); }
    std::shared_ptr<const Image> pictureAt(int textureIndex) {
        // No index, like a texture without a source further down, means simply no picture. An
        // index past the end of a list is an error.
        if (textureIndex < 0) return nullptr;
        if (static_cast<size_t>(textureIndex) >= m.textures.size()) fail("textures[" + std::to_string(textureIndex) + "] is out of range");
        int src = m.textures[textureIndex].source;
        if (src < 0) return nullptr;
        if (static_cast<size_t>(src) >= m.images.size()) fail("textures[" + std::to_string(textureIndex) + "]: source is out of range");
        if (auto it = images.find(src); it != images.end()) return it->second;
        const tinygltf::Image& im = m.images[src];
        // The pixel count is worked out in size_t, because width * height * 4 could overflow an
        // int. It also makes sure that whoever reads rgba by width and height stays inside it.
        if (im.width <= 0 || im.height <= 0 || im.image.size() != size_t(im.width) * im.height * 4)
            fail("images[" + std::to_string(src) + "] could not be decoded");
        auto img = std::make_shared<Image>();
        img->width = im.width;
        img->height = im.height;
        img->rgba = im.image;
        images.emplace(src, img);
        return img;
    }

    void material(int index, SubMesh& sm, const std::string& where) {
        // A primitive without a material keeps the defaults of SubMesh.
        if (index < 0) return;
        if (static_cast<size_t>(index) >= m.materials.size()) fail(where + ": material is out of range");
        const tinygltf::Material& mat = m.materials[index];
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        // The factors are taken only at their full length, so a list of another size leaves
        // SubMesh's default instead of being read past its end.
        if (f.size() == 4) sm.baseColor = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
        if (mat.emissiveFactor.size() == 3)
            sm.emissive = {float(mat.emissiveFactor[0]), float(mat.emissiveFactor[1]), float(mat.emissiveFactor[2]), 1};
        sm.baseColorImage = picture(mat.pbrMetallicRoughness.baseColorTexture);
        sm.normalImage = pictureAt(mat.normalTexture.index);
        sm.normalScale = float(mat.normalTexture.scale);
        sm.emissiveImage = picture(mat.emissiveTexture);
        // An emissive map with the default (black) factor would show nothing; glTF exporters
        // write a factor of 1 with the map, and so do we.
        sm.doubleSided = mat.doubleSided;
        sm.blend = mat.alphaMode == "BLEND";
        // The cutoff is copied for masked materials alone; in the other modes the file's value has
        // no meaning, and SubMesh's default stays.
        if (mat.alphaMode == "MASK") sm.alphaCutoff = float(mat.alphaCutoff);
    }

    // The parameter `out` is the mesh being filled and hides the member of the same name. All
    // primitives go into its shared vertex and index arrays, and each one that is drawn adds a
    // SubMesh for its range of indices.
    void mesh(const tinygltf::Mesh& gm, size_t meshIndex, MeshData& out) {
        for (size_t p = 0; p < gm.primitives.size(); ++p) {
            const tinygltf::Primitive& prim = gm.primitives[p];
            std::string where = "meshes[" + str(meshIndex) + "].primitives[" + str(p) + "]";
            // Points, lines, strips and fans add no SubMesh, so a SubMesh's position can differ
            // from the primitive's number in the file. A mode of -1 means that none was given, and
            // glTF's default is triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;  // only triangle lists are drawn
            auto attr = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            if (attr("POSITION") < 0) fail(where + ": has no POSITION");
            // Where this primitive's vertices begin. The file counts its indices from 0 in each
            // primitive, so they are shifted by this amount: index 2 with a base of 100 becomes
            // 102.
            std::uint32_t base = static_cast<std::uint32_t>(out.vertices.size());
            // Positions come first because they create the vertices; the other attributes only
            // fill in fields. Normals start at zero, which the summing further down depends on
            // when the file has none.
            size_t n = reader.read(attr("POSITION"), TINYGLTF_TYPE_VEC3, false, [&](size_t, const float* f, const std::uint32_t*) {
                out.vertices.push_back({mirror(Vec3{f[0], f[1], f[2]}), {0, 0, 0}, {0, 0}});
            });
            totalVertices += n;
            if (totalVertices > limits.maxVertices) fail(where + ": too many vertices");
            bool hasNormals = attr("NORMAL") >= 0;
            if (hasNormals)
                reader.read(attr("NORMAL"), TINYGLTF_TYPE_VEC3, false, [&](size_t i, const float* f, const std::uint32_t*) {
                    // Entries beyond the vertex count are ignored, and if the list is shorter, the
                    // remaining normals stay at zero. The same test guards the other attributes.
                    if (i < n) out.vertices[base + i].normal = mirror(Vec3{f[0], f[1], f[2]}).normalized();
                });
            if (attr("TEXCOORD_0") >= 0)
                reader.read(attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, false, [&](size_t i, const float* f, const std::uint32_t*) {
                    // glTF's v runs down the picture; ours runs up (textures are uploaded bottom row first).
                    if (i < n) out.vertices[base + i].uv = {f[0], 1 - f[1]};
                });
            // Joints and weights have a use only as a pair; if one is missing, the primitive is
            // treated as rigid.
            bool skinned = attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0;
            // The skin array is either empty or runs parallel to the vertices. Once one primitive
            // is skinned, later rigid ones must extend it too, or the entries of a further skinned
            // primitive would no longer match their vertices.
            if (skinned || !out.skin.empty()) out.skin.resize(out.vertices.size());
            if (skinned) {
                reader.read(attr("JOINTS_0"), TINYGLTF_TYPE_VEC4, true, [&](size_t i, const float*, const std::uint32_t* u) {
                    if (i >= n) return;
                    for (int k = 0; k < 4; ++k) {
                        // This general limit is tested before the value is narrowed to 16 bits.
                        // Whether the joint exists in the skin actually used is checked in
                        // skins(), since a mesh meets its skin only at a node.
                        if (u[k] >= std::uint32_t(kMaxJoints)) fail(where + ": joint " + std::to_string(u[k]) + " past the skin's joints");
                        out.skin[base + i].joints[k] = static_cast<std::uint16_t>(u[k]);
                    }
                });
                reader.read(attr("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, false, [&](size_t i, const float* f, const std::uint32_t*) {
                    if (i >= n) return;
                    float sum = std::max(0.0f, f[0]) + std::max(0.0f, f[1]) + std::max(0.0f, f[2]) + std::max(0.0f, f[3]);
                    // Weights are scaled to add up to 1, with negative ones counted as 0: {2, 1,
                    // 1, 0} becomes {0.5, 0.25, 0.25, 0}. If there is nothing to scale, the vertex
                    // follows its first joint fully, as zero weights would send it to the origin
                    // in skinVertices.
                    for (int k = 0; k < 4; ++k) out.skin[base + i].weights[k] = sum > 1e-6f ? std::max(0.0f, f[k]) / sum : (k == 0);
                });
            }
            std::vector<std::uint32_t> idx;
            if (prim.indices >= 0) {
                reader.read(prim.indices, TINYGLTF_TYPE_SCALAR, true, [&](size_t, const float*, const std::uint32_t* u) {
                    // Compared with this primitive's own count before the base is added, so that
                    // an index cannot reach into the vertices of a neighbour.
                    if (u[0] >= n) fail(where + ": index " + std::to_string(u[0]) + " past the vertex count");
                    idx.push_back(base + u[0]);
                });
            } else {
                for (size_t i = 0; i < n; ++i) idx.push_back(base + static_cast<std::uint32_t>(i));
            }
            // Drops a last incomplete triangle: 8 indices become 6. The loops below, and the one
            // in flattened(), step by three and read all three.
            idx.resize(idx.size() / 3 * 3);
            for (size_t t = 0; t < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);  // the mirror turned the winding
            // Normals are computed after the winding was swapped, because the order of the corners
            // decides which way the cross product points. Its length is twice the triangle's area,
            // so large triangles count for more in the sum at a shared vertex.
            if (!hasNormals) {
                for (size_t t = 0; t < idx.size(); t += 3) {
                    Vertex &a = out.vertices[idx[t]], &b = out.vertices[idx[t + 1]], &c = out.vertices[idx[t + 2]];
                    Vec3 fn = cross(b.position - a.position, c.position - a.position);
                    a.normal += fn; b.normal += fn; c.normal += fn;
                }
                for (size_t i = base; i < out.vertices.size(); ++i) out.vertices[i].normal = out.vertices[i].normal.normalized();
            }
            SubMesh sm;
            // The range starts where the index list ends now, so this must be read before the
            // insert below.
            sm.firstIndex = static_cast<std::uint32_t>(out.indices.size());
            sm.indexCount = static_cast<std::uint32_t>(idx.size());
            out.indices.insert(out.indices.end(), idx.begin(), idx.end());
            material(prim.material, sm, where);
            out.subMeshes.push_back(std::move(sm));
        }
    }

    // [SECTION] Skins and animations ------------------------------------------------------------

    void skins() {
        for (size_t s = 0; s < m.skins.size(); ++s) {
            const tinygltf::Skin& gs = m.skins[s];
            std::string where = "skins[" + str(s) + "]";
            ModelSkin skin;
            skin.name = gs.name;
            if (gs.joints.size() > size_t(kMaxJoints))
                fail(where + ": " + str(gs.joints.size()) + " joints; at most " + std::to_string(kMaxJoints) + " are drawn");
            // Joints are turned into our node numbering, in the file's order: the vertices refer
            // to them by position in this list. A joint outside the chosen scene has no node to
            // follow and is refused.
            for (int j : gs.joints) {
                if (j < 0 || static_cast<size_t>(j) >= m.nodes.size() || ourIndex[j] < 0)
                    fail(where + ": joint node " + std::to_string(j) + " is not in the scene");
                skin.joints.push_back(ourIndex[j]);
            }
            // glTF takes identity matrices when a skin gives none.
            skin.inverseBind.assign(skin.joints.size(), Mat4::identity());
            if (gs.inverseBindMatrices >= 0) {
                size_t got = reader.read(gs.inverseBindMatrices, TINYGLTF_TYPE_MAT4, false, [&](size_t i, const float* f, const std::uint32_t*) {
                    if (i >= skin.inverseBind.size()) return;
                    Mat4 mm;
                    // Both sides store their 16 numbers column by column, so they can be copied as
                    // one block. The mirror then brings the matrix into the same frame as the
                    // vertices and nodes.
                    std::memcpy(mm.m, f, sizeof mm.m);
                    skin.inverseBind[i] = mirror(mm);
                });
                // Extra matrices are ignored above. Too few would leave some joints at identity
                // and pull their vertices out of place.
                if (got < skin.joints.size()) fail(where + ": fewer inverse bind matrices than joints");
            }
            out.skins.push_back(std::move(skin));
        }
        // Runs when all skins are known and goes by node, since the same mesh may be paired with
        // different skins. A joint of weight 0 may hold any number: exporters fill unused slots
        // freely, and skinVertices skips them.
        for (const ModelNode& node : out.nodes) {
            if (node.skin < 0 || node.mesh < 0) continue;
            const MeshData& md = out.meshes[node.mesh];
            size_t joints = out.skins[node.skin].joints.size();
            for (const SkinWeights& w : md.skin)
                for (int k = 0; k < 4; ++k)
                    if (w.weights[k] > 0 && w.joints[k] >= joints)
                        fail("meshes[" + std::to_string(node.mesh) + "]: joint " + std::to_string(w.joints[k]) + " past the skin's joints");
        }
    }

    static std::string text(const tinygltf::Value& v, const char* key) {
        // A missing key, a value that is not a string and an empty string all give the same empty
        // result; callers that require a text test for that.
        if (!v.IsObject() || !v.Has(key) || !v.Get(key).IsString()) return {};
        return v.Get(key).Get<std::string>();
    }

    void events(const tinygltf::Value& extras, AnimationClip& clip, const std::string& where) {
        if (!extras.IsObject() || !extras.Has("events")) return;
        const tinygltf::Value& list = extras.Get("events");
        if (!list.IsArray()) fail(where + ": extras.events is not a list");
        // At most 1024 events are read for a clip and the rest are passed over.
        for (size_t i = 0; i < list.ArrayLen() && i < 1024; ++i) {
            const tinygltf::Value& e = list.Get(int(i));
            std::string ew = where + ": extras.events[" + str(i) + "]";
            if (!e.IsObject() || !e.Has("time") || !e.Get("time").IsNumber() || text(e, "function").empty())
                fail(ew + " needs a \"time\" and a \"function\"");
            ClipEvent ev;
            ev.time = float(e.Get("time").GetNumberAsDouble());
            // Checked after the conversion to float, where a very large double has already become
            // infinite.
            if (!std::isfinite(ev.time) || ev.time < 0) fail(ew + ": time must be a finite number, not negative");
            ev.function = text(e, "function");
            if (e.Has("arg")) {
                const tinygltf::Value& a = e.Get("arg");
                if (a.IsString()) { ev.argKind = ClipEvent::Arg::Text; ev.textArg = a.Get<std::string>(); }
                else if (a.IsInt()) { ev.argKind = ClipEvent::Arg::Int; ev.intArg = a.Get<int>(); }
                else if (a.IsNumber()) { ev.argKind = ClipEvent::Arg::Float; ev.floatArg = float(a.GetNumberAsDouble()); }
            }
            clip.events.push_back(std::move(ev));
        }
        // The sort is stable, so events at the same time stay in the order in which the file lists
        // them.
        std::stable_sort(clip.events.begin(), clip.events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    void animations() {
        for (size_t ai = 0; ai < m.animations.size(); ++ai) {
            const tinygltf::Animation& ga = m.animations[ai];
            std::string where = "animations[" + str(ai) + "]";
            auto clip = std::make_shared<AnimationClip>();
            clip->name = cleanName(ga.name, "Animation", ai);
            // The clip is added to out.clips only at the end of the loop, so it cannot clash with
            // itself. Two clips named "Walk" become "Walk" and "Walk_2", which lets
            // ModelData::clip find both.
            for (int tries = 2; out.clip(clip->name); ++tries) clip->name = cleanName(ga.name, "Animation", ai) + "_" + std::to_string(tries);
            for (size_t ci = 0; ci < ga.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& ch = ga.channels[ci];
                std::string cw = where + ".channels[" + str(ci) + "]";
                if (ch.target_path == "weights") continue;  // morph targets are not drawn
                if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= m.nodes.size()) fail(cw + ": target node is out of range");
                int node = ourIndex[ch.target_node];
                if (node < 0) continue;  // a node of another scene
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size()) fail(cw + ": sampler is out of range");
                const tinygltf::AnimationSampler& s = ga.samplers[ch.sampler];
                TransformTrack track;
                // Tracks name their node by path and not by index. nodes() must have finished, as
                // it makes the paths unique.
                track.path = out.nodes[node].path;
                int valueType;
                if (ch.target_path == "translation") { track.property = TrackProperty::Position; valueType = TINYGLTF_TYPE_VEC3; }
                else if (ch.target_path == "rotation") { track.property = TrackProperty::Rotation; valueType = TINYGLTF_TYPE_VEC4; }
                else if (ch.target_path == "scale") { track.property = TrackProperty::Scale; valueType = TINYGLTF_TYPE_VEC3; }
                else fail(cw + ": target path \"" + ch.target_path + "\" is not translation, rotation, scale or weights");
                std::vector<float> times;
                reader.read(s.input, TINYGLTF_TYPE_SCALAR, false, [&](size_t, const float* f, const std::uint32_t*) {
                    if (f[0] < 0 || f[0] > 3600) fail(cw + ": key times must lie between 0 and an hour");
                    // Equal times are allowed, but not a step back. That leaves the last key with
                    // the largest time, and the clip's length is taken from it.
                    if (!times.empty() && f[0] < times.back()) fail(cw + ": key times must not go back");
                    times.push_back(f[0]);
                });
                if (times.empty()) fail(cw + ": has no keys");
                if (times.size() > 100000) fail(cw + ": too many keys");
                bool cubic = s.interpolation == "CUBICSPLINE";
                bool step = s.interpolation == "STEP";
                std::vector<std::array<float, 4>> values;
                reader.read(s.output, valueType, false, [&](size_t, const float* f, const std::uint32_t*) {
                    values.push_back({f[0], f[1], f[2], f[3]});
                });
                // A cubic spline stores three entries for each key: the incoming tangent, the
                // value and the outgoing tangent. The value of key 2 is therefore entry 2 * 3 + 1
                // = 7.
                size_t per = cubic ? 3 : 1;
                // Makes every index used in the loop below valid: the highest is below
                // times.size() * per. Surplus values are ignored.
                if (values.size() < times.size() * per) fail(cw + ": fewer values than key times");
                // Cubic splines keep their key values (the tangents are dropped); steps hold each
                // value up to the next key.
                for (size_t k = 0; k < times.size(); ++k) {
                    const auto& v = values[k * per + (cubic ? 1 : 0)];
                    auto push = [&](float t, const std::array<float, 4>& val) {
                        if (track.property == TrackProperty::Rotation)
                            track.rotKeys.push_back({t, mirror(Quat{val[0], val[1], val[2], val[3]}.normalized())});
                        else if (track.property == TrackProperty::Position)
                            track.vecKeys.push_back({t, mirror(Vec3{val[0], val[1], val[2]})});
                        else
                            track.vecKeys.push_back({t, Vec3{val[0], val[1], val[2]}});
                    };
                    // Repeats the old value just before the change. Keys A at 0 and B at 1 become
                    // A at 0, A at 0.9999 and B at 1. If two keys are closer than that gap, max()
                    // moves the extra key onto the earlier one, so that the times still do not go
                    // back.
                    if (step && k > 0) push(std::max(times[k - 1], times[k] - 1e-4f), values[(k - 1) * per]);
                    push(times[k], v);
                }
                // A clip lasts as long as its longest track.
                clip->length = std::max(clip->length, times.back());
                clip->tracks.push_back(std::move(track));
            }
            std::string wrap = text(ga.extras, "wrap");
            // A clip without the setting keeps its default wrap mode; a word that is not known is
            // an error, so that a typing mistake does not pass unnoticed.
            if (!wrap.empty() && !parseWrapMode(wrap, clip->wrapMode)) fail(where + ": extras.wrap \"" + wrap + "\" is not a wrap mode");
            events(ga.extras, *clip, where);
            // An event may lie after the last key. The clip is stretched to reach it: keys up to
            // 1.0 and an event at 1.5 give a length of 1.5.
            for (const ClipEvent& e : clip->events) clip->length = std::max(clip->length, e.time);
            out.clips.push_back(std::move(clip));
        }
    }

    void build() {
        nodes();
        // Every mesh is converted and stored at its file index, even if no node uses it, because
        // the nodes refer to meshes by that number.
        for (size_t i = 0; i < m.meshes.size(); ++i) {
            MeshData md;
            mesh(m.meshes[i], i, md);
            out.meshes.push_back(std::move(md));
        }
        skins();
        animations();
        // Only meshes placed by a node count as something to draw. A file with no triangles is
        // still accepted if it has clips, so a model can consist of animations alone.
        bool any = false;
        for (const ModelNode& n : out.nodes)
            if (n.mesh >= 0 && !out.meshes[n.mesh].indices.empty()) any = true;
        if (!any && out.clips.empty()) fail("holds no triangles");
    }
};

}  // namespace

// [SECTION] Entry points ----------------------------------------------------------------------

const AnimationClip* ModelData::clip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name == name) return c.get();
    return nullptr;
}

int ModelData::node(std::string_view p) const {
    // Full paths are tried over the whole list before plain names, so an exact path wins over a
    // node that merely has that name. Names may repeat under different parents; the first in
    // parent-first order is then returned.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].path == p) return int(i);
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == p) return int(i);
    return -1;
}

std::vector<Mat4> ModelData::restWorld() const {
    std::vector<Mat4> world(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        Mat4 local = Mat4::trs(nodes[i].translation, nodes[i].rotation, nodes[i].scale);
        // One pass is enough because parents come before their children in the list, and the
        // parent's matrix is finished when it is needed here. Reordering the nodes would break
        // this.
        world[i] = nodes[i].parent >= 0 ? world[nodes[i].parent] * local : local;
    }
    return world;
}

Bounds ModelData::restBounds() const {
    // Worked out on the first call and kept, since flattening the model copies all its geometry.
    // Nodes and meshes should therefore be in their final state before the first call.
    if (!restBounds_) restBounds_ = flattened().bounds();
    return *restBounds_;
}

MeshData ModelData::flattened() const {
    // Each node that has a mesh adds its own moved copy, so a mesh used by two nodes appears
    // twice. The result holds the rest pose only: skin weights are not carried over.
    MeshData out;
    std::vector<Mat4> world = restWorld();
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].mesh < 0) continue;
        const MeshData& md = meshes[nodes[i].mesh];
        // A skinned mesh's vertices are already in the model's frame at its bind pose.
        Mat4 w = nodes[i].skin >= 0 ? Mat4::identity() : world[i];
        // A transform with a negative determinant mirrors the mesh, and its triangles would face
        // inwards. Two corners are swapped below to turn them back.
        bool flip = det3(w) < 0;
        std::uint32_t base = static_cast<std::uint32_t>(out.vertices.size());
        for (const Vertex& v : md.vertices)
            out.vertices.push_back({w.transformPoint(v.position), w.transformVector(v.normal).normalized(), v.uv});
        // Taken by value because its first index is rewritten for the joined list. The index count
        // and the material carry over unchanged.
        for (SubMesh sm : md.subMeshes) {
            std::uint32_t first = static_cast<std::uint32_t>(out.indices.size());
            for (std::uint32_t k = 0; k < sm.indexCount; k += 3) {
                std::uint32_t a = md.indices[sm.firstIndex + k], b = md.indices[sm.firstIndex + k + 1], c = md.indices[sm.firstIndex + k + 2];
                if (flip) std::swap(b, c);
                out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
            }
            sm.firstIndex = first;
            out.subMeshes.push_back(std::move(sm));
        }
    }
    return out;
}

bool parseModel(const std::uint8_t* bytes, std::size_t size, const std::string& baseDir, const std::string& source,
                ModelData& out, std::string* error, const GltfLimits& limits) {
    // Starting from an empty model also drops the bounds kept from an earlier use of the same
    // object.
    out = {};
    out.source = source;
    try {
        // A binary file is known by its first four bytes and not by a file name, since the data
        // may come from memory. The size is tested first, so that a very short input is not read
        // past its end.
        bool binary = size >= 12 && std::memcmp(bytes, "glTF", 4) == 0;
        std::string_view jsonText;
        if (binary) {
            std::uint32_t len, type;
            // Must come before the subtraction below, which would wrap for fewer than 20 bytes: 12
            // of file header, then 4 for the chunk's length and 4 for its type. The JSON text
            // follows at byte 20.
            if (size < 20) fail("binary glTF without a JSON chunk");
            std::memcpy(&len, bytes + 12, 4);
            std::memcpy(&type, bytes + 16, 4);
            if (type != 0x4E4F534A || len > size - 20) fail("binary glTF without a JSON chunk");
            jsonText = std::string_view(reinterpret_cast<const char*>(bytes + 20), len);
        } else {
            jsonText = std::string_view(reinterpret_cast<const char*>(bytes), size);
        }
        // The last argument turns exceptions off, so broken text gives a discarded value to test
        // for. The JSON is parsed here for precheck and once more by the library, and doc is used
        // again further down for the declared lengths.
        nlohmann::json doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
        if (doc.is_discarded()) fail("not valid JSON");
        // Has to run before the library loads anything, as the library opens the files that the
        // document names.
        precheck(doc, limits, baseDir);

        tinygltf::TinyGLTF loader;
        // Lives in this block together with the loader, because the callbacks get only a pointer
        // to it.
        FsContext ctx{baseDir, limits.maxFileBytes};
        tinygltf::FsCallbacks fs{&fsExists, &fsExpand, &fsRead, &fsWrite, &ctx};
        loader.SetFsCallbacks(fs);
        loader.SetImageLoader(&decodePicture, nullptr);
        tinygltf::Model model;
        std::string err, warn;
        std::string dir = baseDir.empty() ? "." : baseDir;
        bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, static_cast<unsigned>(size), dir)
                         : loader.LoadASCIIFromString(&model, &err, &warn, jsonText.data(), static_cast<unsigned>(jsonText.size()), dir);
        if (!ok) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            for (char& c : err)
                if (c == '\n') c = ';';
            fail(err.empty() ? "the glTF library could not read it" : err);
        }
        for (size_t i = 0; i < model.buffers.size(); ++i) {
            // The library keeps the buffers in document order, so the same index finds both. This
            // compares what was really loaded; precheck passed over buffers without a uri, such as
            // the one in the binary chunk.
            const auto& b = doc["buffers"][i];
            size_t declared = b.is_object() && b.contains("byteLength") && b["byteLength"].is_number_unsigned()
                                  ? b["byteLength"].get<size_t>() : 0;
            if (model.buffers[i].data.size() < declared)
                fail("buffers[" + str(i) + "]: holds " + str(model.buffers[i].data.size()) + " bytes, byteLength says " + str(declared));
        }
        Builder b{model, limits, out};
        b.build();
        out.source = source;
    } catch (const GltfError& e) {
        // The builder writes straight into `out`, so a failure halfway leaves parts behind.
        // Clearing it means that a caller gets a complete model or an empty one.
        out = {};
        if (error) *error = source.empty() ? e.what : source + ": " + e.what;
        return false;
    } catch (const std::exception& e) {
        // Reached for errors thrown by the libraries or by failed allocations rather than by
        // fail(), hence the extra word in the message.
        out = {};
        if (error) *error = (source.empty() ? std::string() : source + ": ") + "malformed: " + e.what();
        return false;
    }
    return true;
}

bool loadModel(const std::string& path, ModelData& out, std::string* error, const GltfLimits& limits) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readWholeFile(path, limits.maxFileBytes, bytes, why)) {
        // Cleared here as well, since parseModel, which would otherwise do it, is not reached.
        out = {};
        if (error) *error = path + ": cannot read the file (" + why + ")";
        return false;
    }
    std::string baseDir;
    // The slash is kept: "models/crate.glb" gives "models/", to which precheck adds file names
    // directly. A path without a slash leaves it empty, and parseModel then gives the library "."
    // as the folder.
    if (size_t slash = path.find_last_of('/'); slash != std::string::npos) baseDir = path.substr(0, slash + 1);
    return parseModel(bytes.data(), bytes.size(), baseDir, path, out, error, limits);
}

std::shared_ptr<const ModelData> cachedModel(const std::string& path, std::string* error) {
    struct Entry { std::filesystem::file_time_type stamp; std::uintmax_t size; std::shared_ptr<const ModelData> model; };
    static std::unordered_map<std::string, Entry> cache;
    std::error_code ec;
    // Time and size are taken before the file is read. If it changes during the load, the entry
    // holds the older stamp, and the next call sees the difference and loads again.
    auto stamp = std::filesystem::last_write_time(path, ec);
    auto size = std::filesystem::file_size(path, ec);
    // Both values must match for the kept model to be reused. On a hit, `error` is left as it was.
    if (auto it = cache.find(path); it != cache.end() && !ec && it->second.stamp == stamp && it->second.size == size)
        return it->second.model;
    auto m = std::make_shared<ModelData>();
    // A failed load is not stored, so the next call tries again, and an older entry for the path
    // stays in place.
    if (!loadModel(path, *m, error)) return nullptr;
    // Replacing an entry does not disturb those who still hold the old model; their shared
    // pointers keep it alive.
    cache[path] = {stamp, size, m};
    return m;
}

void skinVertices(const MeshData& mesh, const std::vector<Mat4>& joints, std::vector<Vec3>& positions) {
    positions.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Vertices without weights stay where they are, so a mesh with an empty skin array is
        // copied unchanged.
        if (i >= mesh.skin.size()) {
            positions[i] = mesh.vertices[i].position;
            continue;
        }
        // Each joint moves the bind-pose position and the results are blended by weight, so the
        // matrices passed in must already include the inverse bind. With weights 0.75 and 0.25, a
        // first joint at rest and a second one moved 4 along X, the vertex moves by 1.
        Vec3 p{0, 0, 0};
        const SkinWeights& w = mesh.skin[i];
        for (int k = 0; k < 4; ++k)
            if (w.weights[k] > 0 && w.joints[k] < joints.size()) p += joints[w.joints[k]].transformPoint(mesh.vertices[i].position) * w.weights[k];
        positions[i] = p;
    }
}

// The triangles of a model as one mesh; what MeshRenderer draws for a model asset.
bool loadGltf(const std::string& path, MeshData& out, std::string* error) {
    ModelData model;
    if (!loadModel(path, model, error)) {
        // Emptied on failure too, so that geometry from an earlier load is not drawn by mistake.
        out = {};
        return false;
    }
    out = model.flattened();
    return true;
}

bool parseGltf(std::string_view json, const std::string& baseDir, const std::vector<std::uint8_t>* glbBin, MeshData& out,
               std::string* error) {
    ModelData model;
    bool ok;
    if (glbBin) {
        // Wrap into a .glb container so that the library sees what a file would give it.
        auto pad = [](size_t n) { return (n + 3) & ~size_t(3); };
        // Container header, then a header and padded data for each of the two chunks. With 5 bytes
        // of JSON and 6 of binary data, each padded to 8, that makes 12 + 8 + 8 + 8 + 8 = 44
        // bytes. The zero fill also serves as the padding of the binary chunk.
        std::vector<std::uint8_t> glb(12 + 8 + pad(json.size()) + 8 + pad(glbBin->size()), 0);
        auto put = [&](size_t at, std::uint32_t v) { std::memcpy(glb.data() + at, &v, 4); };
        std::memcpy(glb.data(), "glTF", 4);
        put(4, 2);
        put(8, std::uint32_t(glb.size()));
        put(12, std::uint32_t(pad(json.size())));
        put(16, 0x4E4F534A);
        // The JSON chunk is padded with spaces, which a JSON parser skips; zero bytes would make
        // the text invalid. The fill has to come before the text is copied over it.
        std::memset(glb.data() + 20, ' ', pad(json.size()));
        std::memcpy(glb.data() + 20, json.data(), json.size());
        size_t at = 20 + pad(json.size());
        // The second chunk begins after the padded JSON, and its length field includes its own
        // padding, in agreement with the total size written at byte 8.
        put(at, std::uint32_t(pad(glbBin->size())));
        put(at + 4, 0x004E4942);
        std::memcpy(glb.data() + at + 8, glbBin->data(), glbBin->size());
        ok = parseModel(glb.data(), glb.size(), baseDir, "", model, error);
    } else {
        // Plain JSON goes in as it is. The empty source means that error texts carry no file name
        // in front, since there is no file to name.
        ok = parseModel(reinterpret_cast<const std::uint8_t*>(json.data()), json.size(), baseDir, "", model, error);
    }
    out = ok ? model.flattened() : MeshData{};
    return ok;
}

}  // namespace nr::gfx
