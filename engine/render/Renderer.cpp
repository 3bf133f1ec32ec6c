// The OpenGL 3.3 renderer.
//
// Index
//   [SECTION] GL helpers         shader programs, render targets
//   [SECTION] Resources          meshes, textures, built-in textures, texture names
//   [SECTION] Scene              frame set-up, light choice, mesh and particle passes
//   [SECTION] Post-process       blur, bloom, grading, night vision, grain and scratches, tape
//   [SECTION] Overlay            GUI rectangles, sprites with fill, boxes, labels
//   [SECTION] Output             read-back and present
#include "engine/render/Renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/RenderLog.h"
#include "engine/render/Material.h"
#include "engine/render/Shaders.h"

namespace nr::gfx {

// [SECTION] GL helpers ----------------------------------------------------------------------

namespace {

std::uint32_t g_nextRendererId = 1;

GLuint compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources, or returns 0 with the reason in error. Each early return
// deletes what was made before it, so a failed call leaves no GL object behind.
GLuint link(const char* vs, const char* fs, std::string* error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is still attached is just flagged for deletion and goes when its program does,
    // so both handles can be dropped here.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Remembers the location of each uniform, so the draw loops ask the driver once per name. A name
// the linked program lacks is remembered as -1, which glUniform calls ignore; that lets shared
// code such as pass() set uniforms a program may not use. glUniform writes to the program in use,
// so glUseProgram must come before it.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locs;
    GLint operator[](const char* name) {
        auto it = locs.find(name);
        if (it != locs.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locs.emplace(name, l);
        return l;
    }
};

// An offscreen colour texture with its framebuffer and, if asked for, a depth buffer. There is no
// destructor: the owner calls release() while the GL context is current. A copy would hold the
// same handles.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
    // Starts from scratch, so the old picture is lost and the GL names may change; a stored color
    // name must be fetched again. Sizes below 1 become 1. The new framebuffer is left bound.
    void make(int width, int height, GLenum internal, bool withDepth) {
        release();
        w = std::max(1, width);
        h = std::max(1, height);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, GL_RGBA, internal == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    void bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
    }
};

// How a shader name draws. Exact names first; then by a word in the name.
enum ShaderKind { kLitOpaque, kLitTransparent, kUnlitOpaque, kUnlitTransparent, kAdditive, kDissolve, kSelfIllum };
struct ShaderRule { const char* name; ShaderKind kind; };
constexpr ShaderRule kShaderNames[] = {
    {"Diffuse", kLitOpaque}, {"Standard", kLitOpaque}, {"Legacy Shaders/Diffuse", kLitOpaque},
    {"Mobile/Diffuse", kLitOpaque}, {"Bumped Diffuse", kLitOpaque}, {"Specular", kLitOpaque},
    {"Transparent/Diffuse", kLitTransparent}, {"Legacy Shaders/Transparent/Diffuse", kLitTransparent},
    {"Standard (Transparent)", kLitTransparent},
    {"Unlit/Texture", kUnlitOpaque}, {"Unlit/Color", kUnlitOpaque}, {"Unlit", kUnlitOpaque},
    {"Unlit/Transparent", kUnlitTransparent}, {"GUI/Text Shader", kUnlitTransparent},
    {"Particles/Additive", kAdditive}, {"Mobile/Particles/Additive", kAdditive},
    {"Self-Illumin/Diffuse", kSelfIllum},
};
constexpr struct { const char* word; ShaderKind kind; } kShaderWords[] = {
    {"Dissolve", kDissolve}, {"Additive", kAdditive}, {"Transparent", kLitTransparent},
    {"Unlit", kUnlitOpaque}, {"Self-Illumin", kSelfIllum}, {"Emissive", kSelfIllum},
};

// Exact names go first because the words alone would get some wrong: "Unlit/Transparent" holds
// "Transparent", which stands before "Unlit" in kShaderWords and would make it lit. The order of
// the words matters in the same way for unlisted names: "Custom/Unlit Additive" becomes kAdditive.
// If both tables miss, known is false and the name draws as lit opaque.
ShaderKind classify(const std::string& name, bool* known) {
    *known = true;
    for (const ShaderRule& r : kShaderNames)
        if (name == r.name) return r.kind;
    for (const auto& w : kShaderWords)
        if (name.find(w.word) != std::string::npos) return w.kind;
    *known = false;
    return kLitOpaque;
}

// Accepts relative names whose parts are joined by single slashes. "walls/brick" splits into two
// parts and passes; "a//b" has an empty part and fails, as do "../x", "c:x" and a name with a
// backslash. byName() applies this while no resolver is installed.
bool safeAssetName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name[0] == '/' || name[0] == '\\') return false;
    if (name.find(':') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes start == size so that a trailing slash is seen: for "a/" the second round
    // starts at 2, finds an empty part and refuses the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

// Deterministic per-frame randomness for the film effects: same time, same picture.
float frameRandom(float time, float rate, int salt) {
    // Time is cut into steps of 1/rate seconds and the value holds still within a step: at rate
    // 30, times 2.00 and 2.03 both fall in step 60. The salt gives each use its own sequence.
    std::uint32_t x = static_cast<std::uint32_t>(std::floor(time * rate)) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
    x ^= x >> 16; x *= 0x7feb352du; x ^= x >> 15; x *= 0x846ca68bu; x ^= x >> 16;
    return (x & 0xFFFFFF) / float(0x1000000);
}

}  // namespace

// Holds the renderer's GL objects and the state of one frame. draw() and drawParticles() queue
// work between beginFrame() and endScene(); drawScene() turns it into shadow maps and the lit
// picture in scene, the effects pass that picture between the ping targets, and output receives
// the final 8-bit copy, on which the overlay draws. Mesh and texture ids are positions in meshes
// and textures plus one, so 0 means none, and removing or reordering entries would break ids
// already handed out.
struct Renderer::Impl {
    std::uint32_t id = g_nextRendererId++;
    int drawCalls = 0;  // since the frame began: the statistics overlay shows it
    std::string dataDir;
    Program depthProg;
    GLuint shadowTex = 0, shadowFbo = 0;
    int shadowSide = 0;       // of the whole atlas (two tiles a side)
    // Filled by renderShadows() and read by chooseLights(), both by index into frame.lights.
    // Lights from index 64 on have no entry and get no shadow.
    int shadowSlotOf[64];     // frame light -> shadow slot, or -1
    float shadowMats[4 * 16];
    float shadowTiles[4 * 4];
    int shadowCount = 0;
    Program mesh, particle, copy, threshold, blur, add, grade, nightVision, noise, tape, gui;
    GLuint emptyVao = 0;

    // A model's own materials, one a part; primitives have one white part.
    struct Part {
        std::uint32_t first = 0, count = 0;
        Color baseColor = Color::white(), emissive = Color::black();
        TextureId base = 0, normal = 0, glow = 0;
        float normalScale = 1, alphaCutoff = -1;
        bool doubleSided = false, blend = false;
    };
    struct Mesh { GLuint vao = 0, vbo = 0, ibo = 0, skinVbo = 0; std::uint32_t count = 0; Bounds bounds; std::vector<Part> parts; bool skinned = false; };
    std::vector<Mesh> meshes;
    MeshId primitives[6] = {};
    struct Tex { GLuint id = 0; int w = 0, h = 0; };
    std::vector<Tex> textures;
    std::unordered_map<std::string, TextureId> textureNames;
    std::unordered_set<std::string> warned;
    TextureId white = 0, noiseTex = 0;

    Target scene, ping[2], half[2], output;
    int width = 640, height = 360;

    // Frame state.
    FrameDesc frame;
    Mat4 view, proj, viewProj;
    // The item is copied, but its material is a pointer, so a Material passed to draw() must live
    // until endScene() has drawn the queue.
    struct Queued { DrawItem item; float distance; ShaderKind kind; };
    std::vector<Queued> queue;
    struct ParticleBatch { size_t first, count; TextureId texture; bool additive; };
    std::vector<Particle> particles;
    std::vector<ParticleBatch> particleBatches;
    GLuint particleVao = 0, particleVbo = 0;
    std::vector<float> particleVerts;          // kept between frames: no allocation once warm
    std::vector<const OverlayItem*> overlayOrder;

    std::unique_ptr<Font> font;
    TextureId fontTex = 0;
    GLuint guiVao = 0, guiVbo = 0;
    std::vector<float> guiVerts;
    std::vector<GlyphQuad> glyphs;

    bool built = false;
    Renderer::FrameStats stats, lastStats;

    void resize(int w, int h) {
        width = std::max(1, w);
        height = std::max(1, h);
        scene.make(width, height, GL_RGBA16F, true);
        for (Target& t : ping) t.make(width, height, GL_RGBA16F, false);
        for (Target& t : half) t.make(std::max(1, width / 2), std::max(1, height / 2), GL_RGBA16F, false);
        output.make(width, height, GL_RGBA8, false);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // [SECTION] Resources ------------------------------------------------------------------------

    TextureId addTexture(const std::uint8_t* rgba, int w, int h, bool repeat, GLenum format = GL_RGBA) {
        // Uploads through whichever texture unit is active and leaves the new texture bound there,
        // so a caller in the middle of drawing must bind its own texture afterwards. The id is the
        // vector's new size: the first texture gets 1.
        Tex t{0, w, h};
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Rows are tightly packed. The default alignment of 4 would misread a one-channel picture
        // whose width isn't a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, rgba);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        textures.push_back(t);
        return static_cast<TextureId>(textures.size());
    }

    // Picture rows are stored top first; OpenGL's first row is the bottom one, so flip on upload
    // to keep texture v = 0 at the bottom of the picture, as the meshes' UVs assume.
    TextureId addImage(const Image& img, bool repeat) {
        std::vector<std::uint8_t> flipped(img.rgba.size());
        size_t row = static_cast<size_t>(img.width) * 4;
        for (int y = 0; y < img.height; ++y)
            std::memcpy(&flipped[(img.height - 1 - y) * row], &img.rgba[y * row], row);
        return addTexture(flipped.data(), img.width, img.height, repeat);
    }

    // Turns an id into a GL name and gives white for 0 or an id out of range, so a missing texture
    // doesn't stop a draw. makeBuiltins() has to run first: until then white is 0 and white - 1 is
    // no valid index.
    GLuint gl(TextureId t) const { return t >= 1 && t <= textures.size() ? textures[t - 1].id : textures[white - 1].id; }

    // Registers its pictures under names that start with #, in the map byName() checks first, so
    // these names reach neither the resolver nor the file search.
    void makeBuiltins() {
        std::uint8_t w[4] = {255, 255, 255, 255}, b[4] = {0, 0, 0, 255};
        white = addTexture(w, 1, 1, true);
        textureNames["#white"] = white;
        textureNames["#black"] = addTexture(b, 1, 1, true);
        // Value noise in octaves: a soft, cloudy pattern for dissolves and dust.
        const int n = 128;
        Image noise = Image::filled(n, n, 0, 0, 0);
        std::vector<float> values(n * n);
        auto lattice = [](int x, int y, int s) {
            // Unsigned: the hash wraps by design.
            std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(s) * 982451653u;
            h = (h ^ (h >> 13)) * 1274126177u;
            return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float v = 0, amp = 0.5f, total = 0;
                // Four octaves with cells of 32, 16, 8 and 4 texels and weights 0.5, 0.25, 0.125
                // and 0.0625. The weights add up to 0.9375, so dividing by total brings the sum
                // back to 0..1.
                for (int o = 0, cell = 32; o < 4; ++o, cell /= 2, amp *= 0.5f) {
                    int cx = x / cell, cy = y / cell, cells = n / cell;
                    float fx = float(x % cell) / cell, fy = float(y % cell) / cell;
                    fx = fx * fx * (3 - 2 * fx);
                    fy = fy * fy * (3 - 2 * fy);
                    // Lattice indices wrap at the cell count, so the right edge blends towards the
                    // values of the left one and the texture tiles without a seam. In the first
                    // octave cells is 4, and ix = 4 reads column 0.
                    auto L = [&](int ix, int iy) { return lattice(ix % cells, iy % cells, o); };
                    float a = L(cx, cy) + (L(cx + 1, cy) - L(cx, cy)) * fx;
                    float c = L(cx, cy + 1) + (L(cx + 1, cy + 1) - L(cx, cy + 1)) * fx;
                    v += (a + (c - a) * fy) * amp;
                    total += amp;
                }
                values[y * n + x] = v / total;
            }
        // Equalised, so that a dissolve eats the same share of surface for each step of power.
        std::vector<int> order(n * n);
        for (int i = 0; i < n * n; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
        // Writing a texel's rank in place of its value makes each grey level equally common: 16384
        // texels over 256 levels is 64 each. Ranks 0 to 63 give 0, and the last rank, 16383, gives
        // 255.
        for (int rank = 0; rank < n * n; ++rank) {
            std::uint8_t* p = &noise.rgba[static_cast<size_t>(order[rank]) * 4];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(rank * 256 / (n * n));
        }
        noiseTex = addImage(noise, true);
        textureNames["#noise"] = noiseTex;
        Image checker = Image::filled(64, 64, 0, 0, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                std::uint8_t g = ((x / 8 + y / 8) % 2) ? 200 : 90;
                std::uint8_t* p = checker.pixel(x, y);
                p[0] = p[1] = p[2] = g;
            }
        textureNames["#checker"] = addImage(checker, true);
    }

    Renderer::TextureResolver resolver = nullptr;
    std::unordered_map<std::string, TextureId> textureFiles;

    // Loads a path once. A failure is stored too, as 0, so a broken file is neither read nor
    // logged again, and a file that changes on disk keeps its first picture.
    TextureId byFile(const std::string& path) {
        if (auto it = textureFiles.find(path); it != textureFiles.end()) return it->second;
        Image img;
        std::string err;
        TextureId id = 0;
        if (!loadImageFile(path, img, &err)) logError("texture: " + err);
        else id = addImage(img, true);
        textureFiles.emplace(path, id);
        return id;
    }

    // An empty name gives 0 without a log line. Then comes the cache, which also holds the
    // built-in names, and after it the resolver or, without one, the search in the data directory.
    // Results stay cached as long as the renderer lives, so a resolver installed later has no
    // effect on names already looked up.
    TextureId byName(std::string_view name) {
        if (name.empty()) return 0;
        std::string key(name);
        if (auto it = textureNames.find(key); it != textureNames.end()) return it->second;
        TextureId id = 0;
        std::string path, err;
        if (resolver) {
            path = resolver(name, err);
        } else if (!safeAssetName(name)) {
            err = "names must stay inside data/textures (no absolute path, no ..)";
        } else {
            namespace fs = std::filesystem;
            std::error_code ec;
            std::string base = dataDir + "/textures/" + key;
            for (const char* ext : {"", ".png", ".jpg", ".tga"})
                if (fs::is_regular_file(base + ext, ec)) {
                    path = base + ext;
                    break;
                }
            if (path.empty()) err = "not in " + dataDir + "/textures";
        }
        if (path.empty()) logError("texture \"" + key + "\": " + err);
        else id = byFile(path);
        textureNames.emplace(key, id);  // a missing texture is reported once and draws white
        return id;
    }

    // [SECTION] Scene ------------------------------------------------------------------------

    void setMeshUniforms(const Queued& q) {
        const Material* m = q.item.material;
        const Mat4& model = q.item.model;
        glUniformMatrix4fv(mesh["uModel"], 1, GL_FALSE, model.m);
        // Normals need the inverse transpose to stay perpendicular to a surface under uneven
        // scale: with x scaled by 2, a normal's x is multiplied by 0.5. The upper 3x3 is enough,
        // as translation doesn't apply to directions.
        Mat4 nm = model.inverse().transposed();
        float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5], nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
        glUniformMatrix3fv(mesh["uNormalMat"], 1, GL_FALSE, n3);
        bool lit = q.kind == kLitOpaque || q.kind == kLitTransparent || q.kind == kDissolve || q.kind == kSelfIllum;
        glUniform1i(mesh["uLit"], lit ? 1 : 0);
        glUniform1i(mesh["uDissolve"], q.kind == kDissolve ? 1 : 0);
        Color c = m ? m->color() : Color{0.7f, 0.7f, 0.7f, 1};
        glUniform4f(mesh["uColor"], c.r, c.g, c.b, c.a);
        Color e = m ? m->getColor("_EmissionColor", Color::black()) : Color::black();
        if (q.kind == kSelfIllum && m && !m->hasProperty("_EmissionColor")) e = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
        glUniform3f(mesh["uEmission"], e.r, e.g, e.b);
        const TextureSlot* main = m ? m->textureSlot("_MainTex") : nullptr;
        // Stays 0 when the material names no picture or its picture failed to load;
        // setPartUniforms() then uses the part's own base texture.
        currentMainTex = main && !main->texture.empty() ? resolve(*main) : 0;
        setJoints(mesh, q.item);
        Vec2 so = main ? main->offset : Vec2{0, 0}, ss = main ? main->scale : Vec2{1, 1};
        glUniform4f(mesh["uMainST"], ss.x, ss.y, so.x, so.y);
        if (q.kind == kDissolve) {
            const TextureSlot* dt = m ? m->textureSlot("_DissolveTex") : nullptr;
            // Resolved before unit 1 is selected, because a first use may upload the texture and
            // bind it to the active unit. Unit 0 can take that, as setPartUniforms() binds it
            // again before the draw.
            TextureId dtex = dt ? resolve(*dt) : 0;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, gl(dtex ? dtex : noiseTex));
            Vec2 o = dt ? dt->offset : Vec2{0, 0}, s = dt ? dt->scale : Vec2{1, 1};
            glUniform4f(mesh["uDissolveST"], s.x, s.y, o.x, o.y);
            glUniform1f(mesh["uDissolvePower"], m ? m->getFloat("_DissolvePower", 1.0f) : 1.0f);
            Color de = m ? m->getColor("_DissolveEmissionColor", Color{1, 0.4f, 0.1f, 1}) : Color{};
            glUniform3f(mesh["uDissolveEmission"], de.r, de.g, de.b);
            glUniform1f(mesh["uDissolveThickness"], m ? m->getFloat("_DissolveEmissionThickness", 0.05f) : 0.05f);
            glActiveTexture(GL_TEXTURE0);
        }
        // Lights are chosen for each item by its bounding sphere in world space: half the diagonal
        // of the bounds times the largest axis scale, so rotation and uneven scale don't let the
        // mesh stick out.
        chooseLights(model.transformPoint(meshes[q.item.mesh - 1].bounds.center()),
                     meshes[q.item.mesh - 1].bounds.size().length() * 0.5f * maxScale(model));
    }

    TextureId currentMainTex = 0;
    float jointRows[kMaxJoints * 12];

    // What a model's own material adds: its colour, its pictures, its glow.
    void setPartUniforms(const Part& p) {
        // The units match the samplers set in drawScene(): 0 main, 1 dissolve, 2 normal, 3 glow, 4
        // shadow atlas. A material's picture wins over the part's base texture. Unit 0 is made
        // active again at the end for later uploads and binds.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gl(currentMainTex ? currentMainTex : p.base));
        glUniform4f(mesh["uBaseColor"], p.baseColor.r, p.baseColor.g, p.baseColor.b, p.baseColor.a);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, gl(p.normal));
        // Without a normal map gl(0) binds plain white, which isn't a flat normal, so the scale of
        // 0 has to cancel it.
        glUniform1f(mesh["uNormalScale"], p.normal ? p.normalScale : 0.0f);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, gl(p.glow));
        glUniform3f(mesh["uGlow"], p.emissive.r, p.emissive.g, p.emissive.b);
        glUniform1f(mesh["uAlphaCutoff"], p.alphaCutoff);
        glActiveTexture(GL_TEXTURE0);
    }

    static float maxScale(const Mat4& m) {
        float sx = Vec3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}.length();
        float sy = Vec3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.length();
        float sz = Vec3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.length();
        return std::max(sx, std::max(sy, sz));
    }

    TextureId resolve(const TextureSlot& slot) {
        // The slot caches a texture id for one renderer at a time. If gpuOwner is a different
        // renderer, the name is looked up again and the cache taken over, because ids from one
        // renderer mean nothing in another.
        if (slot.gpuOwner != id) {
            slot.gpuTexture = byName(slot.texture);
            slot.gpuOwner = id;
        }
        return slot.gpuTexture;
    }

    // The lights that reach an object, strongest first, up to the frame's pixel-light budget.
    void chooseLights(Vec3 center, float radius) {
        struct Pick { float score; size_t index; };
        Pick picks[64];
        size_t n = 0;
        for (size_t i = 0; i < frame.lights.size() && n < 64; ++i) {
            const LightDesc& l = frame.lights[i];
            if (l.intensity <= 0) continue;
            // Directional lights get 100 times their intensity, which ranks them ahead of ordinary
            // lamps: a sun of 0.5 scores 50, while a lamp scores at most its intensity. A lamp of
            // intensity 4 that is 3 away from the bounding sphere scores 4 / (1 + 3) = 1. With the
            // lamp inside the sphere d is negative and counts as 0.
            float score = l.intensity * 100;
            if (l.kind != LightKind::Directional) {
                float d = distance(center, l.position) - radius;
                if (d > l.range) continue;
                score = l.intensity / (1.0f + std::max(0.0f, d));
            }
            picks[n++] = {score, i};
        }
        std::sort(picks, picks + n, [](const Pick& a, const Pick& b) { return a.score > b.score; });
        int count = static_cast<int>(std::min<size_t>(n, static_cast<size_t>(std::clamp(frame.maxPixelLights, 0, 8))));
        float pos[32], col[32], dir[32];
        for (int k = 0; k < count; ++k) {
            const LightDesc& l = frame.lights[picks[k].index];
            // Each light takes three groups of four floats, whose fourth values carry the kind,
            // the range and the cosine of half the spot angle: 60 degrees gives cos 30, about
            // 0.866.
            Vec3 d = l.direction.normalized();
            pos[k * 4] = l.position.x; pos[k * 4 + 1] = l.position.y; pos[k * 4 + 2] = l.position.z;
            pos[k * 4 + 3] = static_cast<float>(static_cast<int>(l.kind));
            col[k * 4] = l.color.r * l.intensity; col[k * 4 + 1] = l.color.g * l.intensity; col[k * 4 + 2] = l.color.b * l.intensity;
            col[k * 4 + 3] = std::max(0.01f, l.range);
            dir[k * 4] = d.x; dir[k * 4 + 1] = d.y; dir[k * 4 + 2] = d.z;
            dir[k * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
        }
        float shadow[8];
        for (int k = 0; k < count; ++k) {
            size_t li = picks[k].index;
            // The slot is found by the light's index in the frame, not by its rank here, as the
            // ranking differs between objects. -1 means no shadow. renderShadows() must have run
            // first this frame.
            shadow[k] = li < 64 && shadowSlotOf[li] >= 0 ? float(shadowSlotOf[li]) : -1.0f;
        }
        if (count) glUniform1fv(mesh["uLightShadow"], count, shadow);
        glUniform1i(mesh["uLightCount"], count);
        if (count) {
            glUniform4fv(mesh["uLightPos"], count, pos);
            glUniform4fv(mesh["uLightColor"], count, col);
            glUniform4fv(mesh["uLightDir"], count, dir);
        }
    }

    // [SECTION] Shadows ----------------------------------------------------------------------------

    void makeShadowAtlas(int side) {
        // Storage is made anew just when the side changes. The early return leaves all bindings as
        // they were, so renderShadows() binds shadowFbo itself.
        if (side == shadowSide && shadowTex) return;
        if (!shadowTex) glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With compare mode on, a lookup returns the result of a depth test and not the depth
        // itself, and linear filtering blends neighbouring results, which softens the shadow's
        // edge. The shader has to use a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSide = side;
    }

    static Mat4 ortho(float halfW, float halfH, float n, float f) {
        Mat4 m;
        m.m[0] = 1 / halfW;
        m.m[5] = 1 / halfH;
        // View space looks along +z: z = n maps to -1 and z = f to 1. With n = 0.1 and f = 60, z =
        // 60 gives (120 - 60.1) / 59.9 = 1.
        m.m[10] = 2 / (f - n);
        m.m[14] = -(f + n) / (f - n);
        return m;
    }

    static bool castsInto(const Queued& q) {
        return q.item.castShadows && q.kind != kLitTransparent && q.kind != kUnlitTransparent && q.kind != kAdditive &&
               q.kind != kDissolve;
    }

    // Renders the frame's shadow maps: the strongest shadow-casting lights near the camera, up to
    // the frame's count, each into a tile of one depth texture.
    void renderShadows() {
        // Count and slots are reset before the early returns, so a frame without shadows doesn't
        // reuse those of the frame before.
        shadowCount = 0;
        for (int& s : shadowSlotOf) s = -1;
        int want = std::clamp(frame.shadowMaps, 0, 4);
        if (want == 0) return;
        struct Pick { float score; size_t index; };
        Pick picks[64];
        size_t n = 0;
        const Vec3 eye = frame.camera.position;
        for (size_t i = 0; i < frame.lights.size() && i < 64; ++i) {
            const LightDesc& l = frame.lights[i];
            if (!l.shadows || l.intensity <= 0) continue;
            float score = l.intensity * 100;
            if (l.kind != LightKind::Directional) {
                // Here d is the camera's distance to the edge of the light's reach. With range 10,
                // a camera 18 away has d = 8 and the light scores intensity / 9; at 25 away d is
                // 15, more than the range, and the light is dropped.
                float d = distance(eye, l.position) - l.range;
                if (d > l.range) continue;  // too far to matter on screen
                score = l.intensity / (1.0f + std::max(0.0f, d));
            }
            picks[n++] = {score, i};
        }
        if (n == 0) return;
        std::sort(picks, picks + n, [](const Pick& a, const Pick& b) { return a.score > b.score; });
        int count = static_cast<int>(std::min<size_t>(n, static_cast<size_t>(want)));
        int tile = std::clamp(frame.shadowResolution, 128, 2048);
        makeShadowAtlas(tile * 2);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        // glClear ignores the viewport but obeys the scissor. Without it, clearing one tile would
        // wipe the shadow maps already drawn into the others.
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // thin walls and planes cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface
        // doesn't shadow itself in stripes.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProg.id);
        for (int k = 0; k < count; ++k) {
            const LightDesc& l = frame.lights[picks[k].index];
            // A point light casts into the cone below it, as a ceiling lamp does.
            Vec3 dir = l.kind == LightKind::Point ? Vec3{0, -1, 0}
                       : l.direction.lengthSq() > 1e-8f ? l.direction.normalized() : Vec3{0, 0, 1};
            Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            Quat rot = Quat::lookRotation(dir, up);
            Mat4 vp;
            Vec3 origin = l.position;
            float reach = l.range;
            if (l.kind == LightKind::Directional) {
                // A box around what the camera sees nearby.
                const float half = 14, depth = 60;
                Vec3 centre = eye + (frame.camera.rotation * Vec3::forward()) * (half * 0.6f);
                origin = centre - dir * (depth * 0.5f);
                vp = ortho(half, half, 0.1f, depth) * viewMatrix(origin, rot);
                reach = 1e9f;
            } else {
                // Six degrees more than the light's own cone keep its rim away from the edge of
                // the map: a spot of 60 degrees renders 66. The upper limit stays well short of
                // 180, where a perspective breaks down.
                float cone = l.kind == LightKind::Spot ? std::clamp(l.spotAngle + 6, 10.0f, 160.0f) : 150.0f;
                // Past the bulb and shade a lamp object carries around its light.
                float nearZ = std::max(0.15f, l.range * 0.01f);
                // The near plane grows with the range to save depth precision: range 10 keeps
                // 0.15, range 30 gives 0.3. The far plane is held beyond it, so a tiny range can't
                // turn the volume inside out.
                vp = Mat4::perspective(cone, 1, nearZ, std::max(nearZ + 0.1f, l.range)) * viewMatrix(origin, rot);
            }
            int tx = k % 2, ty = k / 2;
            glViewport(tx * tile, ty * tile, tile, tile);
            glScissor(tx * tile, ty * tile, tile, tile);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(depthProg["uViewProj"], 1, GL_FALSE, vp.m);
            for (const Queued& q : queue) {
                if (!castsInto(q)) continue;
                const Mesh& m = meshes[q.item.mesh - 1];
                Vec3 c = q.item.model.transformPoint(m.bounds.center());
                float r = m.bounds.size().length() * 0.5f * maxScale(q.item.model);
                if (distance(c, origin) - r > reach) continue;
                glUniformMatrix4fv(depthProg["uModel"], 1, GL_FALSE, q.item.model.m);
                setJoints(depthProg, q.item);
                glBindVertexArray(m.vao);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.count), GL_UNSIGNED_INT, nullptr);
                ++stats.drawCalls;
                stats.triangles += m.count / 3;
            }
            // Clip space -> this tile's texture coordinates, depth 0..1.
            Mat4 bias;
            // Maps clip space, -1 to 1, to the tile's half of the atlas. For tx = 1, x becomes
            // 0.25x + 0.75, which runs from 0.5 to 1.
            bias.m[0] = 0.25f; bias.m[5] = 0.25f; bias.m[10] = 0.5f;
            bias.m[12] = 0.25f + 0.5f * tx; bias.m[13] = 0.25f + 0.5f * ty; bias.m[14] = 0.5f;
            Mat4 sm = bias * vp;
            std::memcpy(&shadowMats[k * 16], sm.m, sizeof sm.m);
            // The rectangle ends one and a half texels inside the tile, so filtered lookups kept
            // within it don't read a neighbouring light's depth. With tiles of 1024 the inset is
            // 1.5 / 2048.
            float inset = 1.5f / float(tile * 2);
            float t[4] = {0.5f * tx + inset, 0.5f * ty + inset, 0.5f * tx + 0.5f - inset, 0.5f * ty + 0.5f - inset};
            std::memcpy(&shadowTiles[k * 4], t, sizeof t);
            shadowSlotOf[picks[k].index] = k;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        shadowCount = count;
        stats.shadowMaps = count;
    }

    void setJoints(Program& p, const DrawItem& item) {
        // p must be the program in use. Each joint goes up as the top three rows of its matrix, 12
        // floats, because the bottom row of an affine matrix is 0 0 0 1. Joints past kMaxJoints
        // are left out, as jointRows has no room for them. Both branches set uSkinned, since a
        // uniform keeps its value from the item before.
        if (item.jointCount > 0) {
            int n = std::min(item.jointCount, kMaxJoints);
            for (int j = 0; j < n; ++j)
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 4; ++col) jointRows[(j * 3 + row) * 4 + col] = item.joints[j].at(row, col);
            glUniform4fv(p["uJoints"], n * 3, jointRows);
            glUniform1i(p["uSkinned"], 1);
        } else {
            glUniform1i(p["uSkinned"], 0);
        }
    }

    // Shadows come first because they bind their own framebuffer and fill the slots chooseLights()
    // reads. The state set at the end matters as well: pass() relies on blending, depth test and
    // culling being off.
    void drawScene() {
        renderShadows();
        scene.bind();
        const CameraDesc& cam = frame.camera;
        glDisable(GL_SCISSOR_TEST);
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The camera's viewport is in fractions of the target: w = 0.5 on a width of 640 gives 320
        // pixels. The clear above covers the whole target, so the rest shows the clear colour.
        int vx = static_cast<int>(cam.viewport.x * scene.w), vy = static_cast<int>(cam.viewport.y * scene.h);
        int vw = std::max(1, static_cast<int>(cam.viewport.w * scene.w)), vh = std::max(1, static_cast<int>(cam.viewport.h * scene.h));
        glViewport(vx, vy, vw, vh);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Clockwise triangles count as front faces, the opposite of OpenGL's default, so meshes
        // must be wound that way to survive culling.
        glFrontFace(GL_CW);

        // Opaque first, front to back-ish by mesh; then blended ones from the back.
        std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
            // Distance sorts blended items alone: they write no depth and must be laid over one
            // another from far to near. Opaque ones are grouped by mesh id and rely on the depth
            // test. The sort is stable, so ties keep the order of the draw() calls.
            bool ta = a.kind == kLitTransparent || a.kind == kUnlitTransparent || a.kind == kAdditive;
            bool tb = b.kind == kLitTransparent || b.kind == kUnlitTransparent || b.kind == kAdditive;
            if (ta != tb) return !ta;
            if (ta) return a.distance > b.distance;
            return a.item.mesh < b.item.mesh;
        });
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh["uViewProj"], 1, GL_FALSE, viewProj.m);
        glUniform3f(mesh["uCamPos"], cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(mesh["uAmbient"], frame.ambient.r, frame.ambient.g, frame.ambient.b);
        const FogDesc& fog = frame.fog;
        glUniform4f(mesh["uFog"], fog.color.r, fog.color.g, fog.color.b, fog.enabled ? fog.density : 0.0f);
        glUniform1i(mesh["uMainTex"], 0);
        glUniform1i(mesh["uDissolveTex"], 1);
        glUniform1i(mesh["uNormalTex"], 2);
        glUniform1i(mesh["uGlowTex"], 3);
        glUniform1i(mesh["uShadowMap"], 4);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
        if (shadowCount) {
            glUniformMatrix4fv(mesh["uShadowMat"], shadowCount, GL_FALSE, shadowMats);
            glUniform4fv(mesh["uShadowTile"], shadowCount, shadowTiles);
        }
        glUniform1i(mesh["uShadowFilter"], std::clamp(frame.shadowFilter, 0, 2));
        glUniform1f(mesh["uShadowTexel"], shadowSide ? 1.0f / float(shadowSide) : 0.0f);
        for (const Queued& q : queue) {
            bool blend = q.kind == kLitTransparent || q.kind == kUnlitTransparent || q.kind == kAdditive;
            if (blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, q.kind == kAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                // Blended items are tested against depth but don't write it, or a near pane could
                // hide a blended thing behind it that is drawn later.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            // Dissolving and see-through things show their inside as they go.
            if (q.kind == kDissolve || blend) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            setMeshUniforms(q);
            const Mesh& m = meshes[q.item.mesh - 1];
            glBindVertexArray(m.vao);
            for (const Part& p : m.parts) {
                setPartUniforms(p);
                bool cull = !(q.kind == kDissolve || blend || p.doubleSided);
                if (cull) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
                if (p.blend && !blend) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                }
                // The last argument is a byte offset into the index buffer: with 4-byte indices, a
                // part that starts at index 36 begins at byte 144.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(p.first) * 4));
                if (p.blend && !blend) glDisable(GL_BLEND);
                ++stats.drawCalls;
                ++drawCalls;
                stats.triangles += p.count / 3;
            }
        }
        drawParticleBatches();
        // Publishes the finished numbers for frameStats() and starts again from zero. Particles,
        // post passes and the overlay count in drawCalls alone.
        lastStats = stats;
        stats = {};
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        queue.clear();
        particles.clear();
        particleBatches.clear();
    }

    void drawParticleBatches() {
        // Runs after the meshes with their depth still in place, so walls hide particles. Batches
        // are drawn in the order they were queued, and particles aren't sorted.
        if (particleBatches.empty()) return;
        // Six corners a particle: no instancing needed for the few hundred a scene holds.
        std::vector<float>& v = particleVerts;
        v.clear();
        static const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // Each corner takes ten floats: centre, corner offset, colour and size, in the layout
        // create() gives particleVao. That makes 60 floats a particle.
        for (const Particle& p : particles)
            for (const auto& c : corners)
                v.insert(v.end(), {p.position.x, p.position.y, p.position.z, c[0], c[1], p.color.r, p.color.g, p.color.b, p.color.a, p.size});
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glUseProgram(particle.id);
        glUniformMatrix4fv(particle["uView"], 1, GL_FALSE, view.m);
        glUniformMatrix4fv(particle["uProj"], 1, GL_FALSE, proj.m);
        glUniform1i(particle["uTex"], 0);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (const ParticleBatch& b : particleBatches) {
            glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gl(b.texture));
            ++drawCalls;
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first * 6), static_cast<GLsizei>(b.count * 6));
        }
        glUseProgram(mesh.id);
    }

    // [SECTION] Post-process -----------------------------------------------------------------

    void pass(Program& p, const Target& dst, GLuint src) {
        // Covers dst with a single triangle. The empty vertex array supplies no attributes, so the
        // vertex shader has to derive the corners from the vertex number. Effects set their own
        // uniforms before calling this, as the values stay with the program. src must not be dst's
        // own texture: reading a texture while drawing into it is undefined.
        dst.bind();
        glUseProgram(p.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, src);
        glUniform1i(p["uSrc"], 0);
        glUniform2f(p["uRes"], float(dst.w), float(dst.h));
        glUniform1f(p["uTime"], frame.time);
        glBindVertexArray(emptyVao);
        ++drawCalls;
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Blurs half[0] in place, ping-ponging through half[1].
    void blurHalf(int iterations, float spread) {
        glUseProgram(blur.id);
        for (int i = 0; i < iterations; ++i) {
            // Each round blurs sideways into half[1] and then vertically back into half[0]. The
            // step widens from round to round: spread 1.5 gives 1.5, 2.25 and 3 texels for the
            // first three. Dividing by the target's size turns texels into texture coordinates.
            float s = spread * (1.0f + i * 0.5f);
            glUseProgram(blur.id);
            glUniform2f(blur["uDir"], s / half[0].w, 0);
            pass(blur, half[1], half[0].color);
            glUseProgram(blur.id);
            glUniform2f(blur["uDir"], 0, s / half[0].h);
            pass(blur, half[0], half[1].color);
        }
    }

    struct Chain {
        GLuint current;
        int next = 0;
    };

    // Each effect reads the last result and writes the ping target that doesn't hold it. The first
    // reads scene.color and writes ping[0], the second reads ping[0] and writes ping[1], the third
    // goes back to ping[0]. An apply() must leave its result in dst.
    void runEffect(const PostEffect& effect, Chain& c) {
        Target& dst = ping[c.next];
        std::visit([&](const auto& s) { apply(s, c.current, dst); }, effect);
        c.current = dst.color;
        c.next ^= 1;
    }

    void apply(const BlurSettings& s, GLuint src, Target& dst) {
        // Drawing into the half-size target shrinks the picture, so the blur has a quarter of the
        // pixels to work on.
        pass(copy16, half[0], src);
        blurHalf(std::clamp(s.iterations, 1, 8), std::max(0.1f, s.spread));
        glUseProgram(add.id);
        glUniform1f(add["uAmount"], 1.0f);
        // Blur and bloom share this program: here uKeep is 0 and uAmount 1, while the bloom sets
        // uKeep to 1 and uAmount to its intensity. Both are set each time, as the other effect's
        // values would otherwise remain.
        glUniform1f(add["uKeep"], 0.0f);
        bindAux(add, half[0].color);
        pass(add, dst, src);
    }

    void apply(const BloomSettings& s, GLuint src, Target& dst) {
        glUseProgram(threshold.id);
        glUniform1f(threshold["uThreshold"], s.threshold);
        pass(threshold, half[0], src);
        blurHalf(std::clamp(s.iterations, 1, 6), 1.5f);
        glUseProgram(add.id);
        glUniform1f(add["uAmount"], s.intensity);
        glUniform1f(add["uKeep"], 1.0f);
        bindAux(add, half[0].color);
        pass(add, dst, src);
    }

    void apply(const ColorGradingSettings& s, GLuint src, Target& dst) {
        glUseProgram(grade.id);
        glUniform1f(grade["uExposure"], s.exposure);
        glUniform1f(grade["uContrast"], s.contrast);
        glUniform1f(grade["uSaturation"], s.saturation);
        glUniform3f(grade["uTint"], s.tint.r, s.tint.g, s.tint.b);
        glUniform1f(grade["uVignette"], s.vignette);
        pass(grade, dst, src);
    }

    void apply(const NightVisionSettings& s, GLuint src, Target& dst) {
        glUseProgram(nightVision.id);
        glUniform3f(nightVision["uTint"], s.tint.r, s.tint.g, s.tint.b);
        glUniform1f(nightVision["uBrightness"], s.brightness);
        glUniform1f(nightVision["uNoise"], s.noise);
        glUniform1f(nightVision["uVignette"], s.vignette);
        glUniform1f(nightVision["uScanlines"], s.scanlines);
        pass(nightVision, dst, src);
    }

    void apply(const NoiseAndScratchesSettings& s, GLuint src, Target& dst) {
        glUseProgram(noise.id);
        float lo = std::min(s.grainIntensityMin, s.grainIntensityMax), hi = std::max(s.grainIntensityMin, s.grainIntensityMax);
        float grain = lo + (hi - lo) * frameRandom(frame.time, 30, 1);
        glUniform1f(noise["uGrain"], grain);
        glUniform1f(noise["uGrainSize"], s.grainSize);
        glUniform1i(noise["uMonochrome"], s.monochrome ? 1 : 0);
        float xs[4], is[4];
        float slo = std::min(s.scratchIntensityMin, s.scratchIntensityMax), shi = std::max(s.scratchIntensityMin, s.scratchIntensityMax);
        for (int i = 0; i < 4; ++i) {
            float rate = std::max(0.5f, s.scratchFPS);
            // Position, visibility and strength change scratchFPS times a second, while the jitter
            // changes 60 times a second and moves a scratch by up to half of scratchJitter to
            // either side. The salts 10, 20, 30 and 40 plus i keep the scratches and their
            // properties from moving in step.
            xs[i] = frameRandom(frame.time, rate, 10 + i) + (frameRandom(frame.time, 60, 20 + i) - 0.5f) * s.scratchJitter;
            bool on = frameRandom(frame.time, rate, 30 + i) < 0.6f;
            is[i] = on ? slo + (shi - slo) * frameRandom(frame.time, rate, 40 + i) : 0.0f;
        }
        glUniform4fv(noise["uScratchX"], 1, xs);
        glUniform4fv(noise["uScratchI"], 1, is);
        pass(noise, dst, src);
    }

    void apply(const TapeDistortionSettings& s, GLuint src, Target& dst) {
        glUseProgram(tape.id);
        glUniform1f(tape["uJitter"], s.jitter);
        glUniform1f(tape["uWave"], s.wave);
        glUniform1f(tape["uChroma"], s.chroma);
        glUniform1f(tape["uNoise"], s.noise);
        glUniform1f(tape["uScanlines"], s.scanlines);
        glUniform1f(tape["uTracking"], s.tracking);
        pass(tape, dst, src);
    }

    // Puts a second input on unit 1. Call it after glUseProgram for p, since it sets a uniform,
    // and before pass(), which binds unit 0 alone and leaves this one in place.
    void bindAux(Program& p, GLuint tex) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(p["uAux"], 1);
        glActiveTexture(GL_TEXTURE0);
    }

    Program copy16;  // copy without the clamp, for downsampling into the half-size targets

    // [SECTION] Overlay ------------------------------------------------------------------------

    void quad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, Color c, float skew = 0) {
        // Six vertices of eight floats: position, texture coordinates and colour, as guiVao
        // expects. skew moves just the y0 edge sideways, which slants a glyph. Callers that show
        // pictures pass t = 1 at y0, the top edge, because v = 0 is the bottom of a picture.
        float v[6][8] = {{x0 + skew, y0, s0, t0, c.r, c.g, c.b, c.a}, {x1 + skew, y0, s1, t0, c.r, c.g, c.b, c.a},
                         {x1, y1, s1, t1, c.r, c.g, c.b, c.a},        {x0 + skew, y0, s0, t0, c.r, c.g, c.b, c.a},
                         {x1, y1, s1, t1, c.r, c.g, c.b, c.a},        {x0, y1, s0, t1, c.r, c.g, c.b, c.a}};
        guiVerts.insert(guiVerts.end(), &v[0][0], &v[0][0] + 48);
    }
    void tri(Vec2 a, Vec2 b, Vec2 c, const Rect& r, Color col) {
        auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, 1.0f - (p.y - r.y) / r.h}; };
        for (Vec2 p : {a, b, c}) {
            Vec2 t = uv(p);
            guiVerts.insert(guiVerts.end(), {p.x, p.y, t.x, t.y, col.r, col.g, col.b, col.a});
        }
    }

    GLuint batchTex = 0;
    int batchAlpha = 0;
    // Draws the collected vertices in one call with the batch's texture, then empties them. Quads
    // and triangles wait here until use() sees a change or overlay() ends. The gui program and
    // guiVao must be bound.
    void flush() {
        if (guiVerts.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, guiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(guiVerts.size() * sizeof(float)), guiVerts.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTex);
        glUniform1i(gui["uAlphaOnly"], batchAlpha);
        ++drawCalls;
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(guiVerts.size() / 8));
        guiVerts.clear();
    }
    void use(GLuint tex, int alphaOnly) {
        // Call this before adding vertices. Those already collected belong to the old texture and
        // are drawn first, which also keeps the painting order.
        if (tex != batchTex || alphaOnly != batchAlpha) {
            flush();
            batchTex = tex;
            batchAlpha = alphaOnly;
        }
    }

    void text(const std::string& s, const TextStyle& style, Rect r) {
        if (!font || s.empty()) return;
        glyphs.clear();
        font->layout(s, style, r, glyphs);
        use(gl(fontTex), 1);
        for (const GlyphQuad& g : glyphs) quad(g.x0, g.y0, g.x1, g.y1, g.s0, g.t0, g.s1, g.t1, g.color, g.skew);
    }

    void sprite(const OverlayItem& it) {
        use(gl(it.texture), 0);
        const Rect& r = it.rect;
        float f = clamp01(it.fillAmount);
        if (f <= 0) return;
        switch (it.fill) {
        case FillMethod::Horizontal: {
            float w = r.w * f;
            // The picture is cut, not squeezed. In a rect 200 wide with f = 0.25, the quad covers
            // 0 to 50 with s from 0 to 0.25; inverted, it covers 150 to 200 with s from 0.75 to 1.
            float x0 = it.invertFill ? r.x + r.w - w : r.x;
            float s0 = it.invertFill ? 1 - f : 0;
            quad(x0, r.y, x0 + w, r.y + r.h, s0, 1, s0 + f, 0, it.tint);
            break;
        }
        case FillMethod::Vertical: {  // fills from the bottom up
            float h = r.h * f;
            float y0 = it.invertFill ? r.y : r.y + r.h - h;
            // At f = 0.25 the lowest quarter shows t from 0.25 down to 0; inverted, the quarter
            // hangs from the top and shows t from 1 down to 0.75.
            float t0 = it.invertFill ? 1 : f;
            quad(r.x, y0, r.x + r.w, y0 + h, 0, t0, 1, t0 - f, it.tint);
            break;
        }
        case FillMethod::Radial360: {  // clockwise from the top, as the gauge reads
            Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            const int segs = 48;
            // The number of wedges follows the fill, so none is wider than 7.5 degrees: f = 0.3
            // gives ceil(14.4) = 15 wedges of 7.2 degrees.
            int n = std::max(1, static_cast<int>(std::ceil(segs * f)));
            auto edge = [&](float a) {
                // A point on the rectangle's border in direction a (0 at the top, clockwise).
                float dx = std::sin(a), dy = -std::cos(a);
                // Works in units of the rect's size, where each border is 0.5 from the centre. At
                // 45 degrees dx is about 0.707, so s is 0.707 and the point is the corner. A
                // component near zero would divide by zero; it gets a huge value, so the other one
                // decides.
                float sx = std::fabs(dx) > 1e-6f ? 0.5f / std::fabs(dx) : 1e9f;
                float sy = std::fabs(dy) > 1e-6f ? 0.5f / std::fabs(dy) : 1e9f;
                float s = std::min(sx, sy);
                return Vec2{c.x + dx * s * r.w, c.y + dy * s * r.h};
            };
            float dir = it.invertFill ? -1.0f : 1.0f;
            for (int i = 0; i < n; ++i) {
                float a0 = dir * 2 * kPi * f * i / n, a1 = dir * 2 * kPi * f * (i + 1) / n;
                tri(c, edge(a0), edge(a1), r, it.tint);
            }
            break;
        }
        }
    }

    void box(const OverlayItem& it, bool button) {
        const Rect& r = it.rect;
        Color bg{0.08f, 0.08f, 0.09f, 0.78f * it.tint.a}, rim{0.45f, 0.45f, 0.5f, 0.9f * it.tint.a};
        if (button) bg = {0.16f, 0.16f, 0.18f, 0.85f * it.tint.a};
        use(gl(white), 0);
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, rim);
        quad(r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, 0, 0, 1, 1, bg);
        TextStyle st = it.style;
        st.anchor = button ? TextAnchor::MiddleCenter : TextAnchor::UpperCenter;
        st.color = {st.color.r * it.tint.r, st.color.g * it.tint.g, st.color.b * it.tint.b, st.color.a * it.tint.a};
        text(it.text, st, {r.x + 4, r.y + 3, r.w - 8, r.h - 6});
    }

    void overlay(std::span<const OverlayItem> items) {
        // Paints onto the finished picture, so it must come after endScene(), whose copy into
        // output covers what was there.
        output.bind();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha is added with factor 1, so output's alpha doesn't drop under translucent items:
        // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(gui.id);
        Mat4 p = Mat4::orthoTopLeft(float(output.w), float(output.h));
        glUniformMatrix4fv(gui["uProj"], 1, GL_FALSE, p.m);
        glUniform1i(gui["uTex"], 0);
        glBindVertexArray(guiVao);
        // Higher depth first, so that lower depths end up on top; equal depths keep their order.
        std::vector<const OverlayItem*>& order = overlayOrder;
        order.clear();
        for (const OverlayItem& it : items) order.push_back(&it);
        std::stable_sort(order.begin(), order.end(), [](const OverlayItem* a, const OverlayItem* b) { return a->depth > b->depth; });
        // No use() call passes -1, so the first one differs from this and sets its texture; the
        // flush it triggers has nothing to draw.
        batchTex = 0;
        batchAlpha = -1;
        for (const OverlayItem* it : order) {
            switch (it->kind) {
            case OverlayItem::Kind::Texture:
                use(gl(it->texture), 0);
                quad(it->rect.x, it->rect.y, it->rect.x + it->rect.w, it->rect.y + it->rect.h, 0, 1, 1, 0, it->tint);
                break;
            case OverlayItem::Kind::Sprite: sprite(*it); break;
            case OverlayItem::Kind::Box: box(*it, false); break;
            case OverlayItem::Kind::Button: box(*it, true); break;
            case OverlayItem::Kind::Label: {
                TextStyle st = it->style;
                st.color = {st.color.r * it->tint.r, st.color.g * it->tint.g, st.color.b * it->tint.b, st.color.a * it->tint.a};
                text(it->text, st, it->rect);
                break;
            }
            }
        }
        flush();
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// The GL context the objects were made in has to be current here, as it was for create().
Renderer::~Renderer() {
    if (!impl_ || !impl_->built) return;
    Impl& I = *impl_;
    for (auto& m : I.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
    }
    for (auto& t : I.textures) glDeleteTextures(1, &t.id);
    if (I.shadowTex) glDeleteTextures(1, &I.shadowTex);
    if (I.shadowFbo) glDeleteFramebuffers(1, &I.shadowFbo);
    for (Program* p : {&I.depthProg, &I.mesh, &I.particle, &I.copy, &I.copy16, &I.threshold, &I.blur, &I.add, &I.grade, &I.nightVision, &I.noise, &I.tape, &I.gui})
        if (p->id) glDeleteProgram(p->id);
    I.scene.release();
    for (Target& t : I.ping) t.release();
    for (Target& t : I.half) t.release();
    I.output.release();
    glDeleteVertexArrays(1, &I.emptyVao);
    glDeleteVertexArrays(1, &I.guiVao);
    glDeleteBuffers(1, &I.guiVbo);
    glDeleteVertexArrays(1, &I.particleVao);
    glDeleteBuffers(1, &I.particleVbo);
}

// Needs a current GL context, without which glGetString returns null. A shader that fails ends
// creation with a message, while a missing font is logged and leaves a renderer that draws no
// text. The built-in textures come before the font because gl() needs white.
std::unique_ptr<Renderer> Renderer::create(const std::string& dataDir, std::string* error) {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        if (error) *error = "no OpenGL context is current";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& I = *r->impl_;
    I.dataDir = dataDir;
    using namespace shaders;
    static const char* const kCopy16FS =
        "#version 330 core\nin vec2 vUv;\nuniform sampler2D uSrc;\nout vec4 oColor;\nvoid main() { oColor = vec4(texture(uSrc, vUv).rgb, 1.0); }\n";
    struct { Program* p; const char* vs; const char* fs; const char* name; } progs[] = {
        {&I.mesh, kMeshVS, kMeshFS, "mesh"}, {&I.depthProg, kDepthVS, kDepthFS, "shadow depth"}, {&I.particle, kParticleVS, kParticleFS, "particle"},
        {&I.copy, kFullscreenVS, kCopyFS, "copy"}, {&I.copy16, kFullscreenVS, kCopy16FS, "downsample"},
        {&I.threshold, kFullscreenVS, kThresholdFS, "bloom threshold"}, {&I.blur, kFullscreenVS, kBlurFS, "blur"},
        {&I.add, kFullscreenVS, kAddFS, "add"}, {&I.grade, kFullscreenVS, kGradeFS, "colour grading"},
        {&I.nightVision, kFullscreenVS, kNightVisionFS, "night vision"}, {&I.noise, kFullscreenVS, kNoiseFS, "noise and scratches"},
        {&I.tape, kFullscreenVS, kTapeFS, "tape distortion"}, {&I.gui, kGuiVS, kGuiFS, "gui"},
    };
    for (auto& p : progs) {
        std::string why;
        p.p->id = link(p.vs, p.fs, &why);
        if (!p.p->id) {
            if (error) *error = std::string(p.name) + " " + why;
            return nullptr;
        }
    }
    I.built = true;
    glGenVertexArrays(1, &I.emptyVao);
    glGenVertexArrays(1, &I.guiVao);
    glGenBuffers(1, &I.guiVbo);
    // The layout must match what quad() and tri() write: 2 floats of position, 2 of texture, 4 of
    // colour. The vertex array remembers guiVbo, so flush() can refill that buffer without setting
    // this up again.
    glBindVertexArray(I.guiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.guiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glGenVertexArrays(1, &I.particleVao);
    glGenBuffers(1, &I.particleVbo);
    glBindVertexArray(I.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.particleVbo);
    const GLsizei ps = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);

    I.makeBuiltins();
    I.makeShadowAtlas(16);  // the lit shader's shadow sampler always has a depth texture
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // primitive() indexes this array by the enum's value, so Primitive has to number its six kinds
    // from 0 to 5.
    for (int k = 0; k < 6; ++k) I.primitives[k] = r->uploadMesh(makePrimitive(static_cast<Primitive>(k)));

    std::string regular = Font::findFontFile(false, dataDir), bold = Font::findFontFile(true, dataDir);
    std::string why;
    // Three cases are logged: no font file found, a file that doesn't load, and a font that loads
    // but leaves a remark in why. In the first two font stays null and text() returns at once.
    if (regular.empty()) logError("no font with Cyrillic letters found (install fonts-dejavu-core); the GUI draws no text");
    else if (!(I.font = Font::load(regular, bold, &why))) logError("font: " + why);
    else if (!why.empty()) logError("font " + regular + ": " + why);
    if (I.font) {
        I.fontTex = I.addTexture(I.font->atlas().data(), I.font->atlasSize(), I.font->atlasSize(), false, GL_RED);
        glBindTexture(GL_TEXTURE_2D, I.gl(I.fontTex));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // mipmaps would bleed glyphs together
    }
    I.resize(I.width, I.height);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) logError("OpenGL reported error " + std::to_string(err) + " while the renderer started");
    return r;
}

void Renderer::setRenderSize(int w, int h) {
    // Remaking the targets throws away their pictures, so a call with the current size does
    // nothing.
    if (w != impl_->width || h != impl_->height) impl_->resize(w, h);
}
int Renderer::width() const { return impl_->width; }
int Renderer::drawCalls() const { return impl_->drawCalls; }
int Renderer::height() const { return impl_->height; }

MeshId Renderer::uploadMesh(const MeshData& data) {
    // Copies vertices, indices and pictures to the GPU, so drawing doesn't need data afterwards.
    // The id is the new number of meshes, so the first gets 1; a mesh lives as long as the
    // renderer.
    Impl::Mesh m;
    m.bounds = data.bounds();
    m.count = static_cast<std::uint32_t>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array, so it has to be made while m.vao is
    // bound; drawing then binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Skin data is ignored unless there is one entry for each vertex; a shorter array would make
    // the attributes read past its end.
    if (!data.skin.empty() && data.skin.size() == data.vertices.size()) {
        m.skinned = true;
        glGenBuffers(1, &m.skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.skinVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.skin.size() * sizeof(SkinWeights)), data.skin.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, sizeof(SkinWeights), reinterpret_cast<void*>(offsetof(SkinWeights, joints)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(SkinWeights), reinterpret_cast<void*>(offsetof(SkinWeights, weights)));
    }
    glBindVertexArray(0);
    // Pictures shared between parts are uploaded once.
    std::vector<std::pair<const Image*, TextureId>> uploaded;
    auto upload = [&](const std::shared_ptr<const Image>& img) -> TextureId {
        if (!img || img->empty()) return 0;
        // Pictures are matched by address and within this call alone; the same image in another
        // mesh is uploaded again.
        for (auto& [p, id] : uploaded)
            if (p == img.get()) return id;
        TextureId id = impl_->addImage(*img, true);
        uploaded.emplace_back(img.get(), id);
        return id;
    };
    for (const SubMesh& sm : data.subMeshes) {
        Impl::Part p;
        p.first = sm.firstIndex;
        p.count = sm.indexCount;
        p.baseColor = sm.baseColor;
        p.emissive = sm.emissive;
        p.base = upload(sm.baseColorImage);
        p.normal = upload(sm.normalImage);
        p.glow = upload(sm.emissiveImage);
        // A glow picture with a black emissive colour gets white in its place, so that the colour
        // doesn't black the picture out.
        if (p.glow && sm.emissive == Color::black()) p.emissive = Color::white();
        p.normalScale = sm.normalScale;
        p.alphaCutoff = sm.alphaCutoff;
        p.doubleSided = sm.doubleSided;
        p.blend = sm.blend;
        m.parts.push_back(p);
    }
    // drawScene() draws parts, not meshes, so a mesh without submeshes gets one part that covers
    // its whole index range.
    if (m.parts.empty()) m.parts.push_back({0, m.count});
    impl_->meshes.push_back(m);
    return static_cast<MeshId>(impl_->meshes.size());
}

MeshId Renderer::primitive(Primitive kind) { return impl_->primitives[static_cast<int>(kind)]; }

Bounds Renderer::meshBounds(MeshId id) const {
    return id >= 1 && id <= impl_->meshes.size() ? impl_->meshes[id - 1].bounds : Bounds{};
}

TextureId Renderer::uploadTexture(const Image& image, bool repeat) {
    if (image.empty()) return 0;
    return impl_->addImage(image, repeat);
}

TextureId Renderer::texture(std::string_view name) { return impl_->byName(name); }
TextureId Renderer::textureFile(const std::string& path) { return path.empty() ? 0 : impl_->byFile(path); }
void Renderer::setTextureResolver(TextureResolver r) { impl_->resolver = r; }
std::uint32_t Renderer::id() const { return impl_->id; }

TextureId Renderer::textureOf(const Material& material, std::string_view property) {
    const TextureSlot* s = material.textureSlot(property);
    return s ? impl_->resolve(*s) : 0;
}

// Has to come before draw(), which measures distance from this frame's camera. Items queued
// earlier and not yet drawn by endScene() are dropped.
void Renderer::beginFrame(const FrameDesc& frame) {
    Impl& I = *impl_;
    I.frame = frame;
    I.drawCalls = 0;
    const CameraDesc& c = frame.camera;
    // A viewport half as wide as a 640x360 target gives 320 / 360, about 0.89. The lower limit of
    // 1 avoids dividing by zero when the viewport has no height.
    float aspect = (c.viewport.w * I.width) / std::max(1.0f, c.viewport.h * I.height);
    I.view = viewMatrix(c.position, c.rotation);
    I.proj = Mat4::perspective(c.fieldOfView, aspect, std::max(0.001f, c.nearClip), std::max(c.nearClip + 0.01f, c.farClip));
    I.viewProj = I.proj * I.view;
    I.queue.clear();
    I.particles.clear();
    I.particleBatches.clear();
}

void Renderer::draw(const DrawItem& item) {
    Impl& I = *impl_;
    if (item.mesh == 0 || item.mesh > I.meshes.size()) return;
    ShaderKind kind = kLitOpaque;
    if (const Material* m = item.material) {
        // The kind is cached in the material together with the shader name it came from, so
        // classify() runs again when the name changes. warned lets each unknown name through once
        // per renderer, however many materials use it.
        if (m->resolvedShaderKind < 0 || m->resolvedShader != m->shader) {
            bool known = true;
            m->resolvedShaderKind = classify(m->shader, &known);
            m->resolvedShader = m->shader;
            if (!known && I.warned.insert(m->shader).second)
                logInfo("shader \"" + m->shader + "\" is drawn as Diffuse");
        }
        kind = static_cast<ShaderKind>(m->resolvedShaderKind);
    }
    Vec3 center = item.model.transformPoint(I.meshes[item.mesh - 1].bounds.center());
    I.queue.push_back({item, distance(center, I.frame.camera.position), kind});
}

void Renderer::drawParticles(std::span<const Particle> ps, TextureId texture, bool additive) {
    Impl& I = *impl_;
    if (ps.empty()) return;
    // first is taken before the particles are appended, so the batch points at its own run. The
    // particles are copied, and the caller may reuse its array at once.
    I.particleBatches.push_back({I.particles.size(), ps.size(), texture, additive});
    I.particles.insert(I.particles.end(), ps.begin(), ps.end());
}

// Draws the queue, runs the effects in the given order, each on the result of the one before, and
// copies the last picture to the 8-bit output that drawOverlay(), readPixels() and present() use.
// Without effects scene.color is copied directly.
void Renderer::endScene(std::span<const PostEffect> effects) {
    Impl& I = *impl_;
    I.drawScene();
    Impl::Chain chain{I.scene.color};
    for (const PostEffect& e : effects) I.runEffect(e, chain);
    I.pass(I.copy, I.output, chain.current);
}

void Renderer::drawOverlay(std::span<const OverlayItem> items) { impl_->overlay(items); }

// Makes the CPU wait until the GPU has finished the frame, so it is slow. OpenGL returns the
// bottom row first; the loop turns the rows over to store the image top first, as addImage()
// expects.
Image Renderer::readPixels() {
    Impl& I = *impl_;
    Image img;
    img.width = I.output.w;
    img.height = I.output.h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, I.output.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y) std::memcpy(&img.rgba[y * row], &raw[(img.height - 1 - y) * row], row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

// Stretches output to w by h whatever its aspect ratio. Both framebuffers have their origin at the
// bottom left, so no flip is needed. Swapping the window's buffers is left to the caller.
void Renderer::present(int w, int h) {
    Impl& I = *impl_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.output.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, I.output.w, I.output.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const Font* Renderer::font() const { return impl_->font.get(); }
// The numbers belong to the last scene that endScene() drew and stay unchanged while the next one
// is being queued.
const Renderer::FrameStats& Renderer::frameStats() const { return impl_->lastStats; }

std::string Renderer::describe() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", OpenGL " + (v ? v : "?");
}

}  // namespace nr::gfx
