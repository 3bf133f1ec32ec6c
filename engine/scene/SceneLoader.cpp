/*
 * Turns the JSON text of a scene or prefab into objects, components and field values, and gathers
 * what is wrong with it as a list of errors with places. Text is read and parsed, then a Builder
 * walks the document depth first, adding objects to a Scene and filling fields as it goes.
 * References to other objects are only queued in that walk and resolved in one pass afterwards, so
 * that step has to come after the last object is built. A scene with errors is not handed out,
 * while a prefab instance logs its errors and stays. The folder check at the end drives the same
 * path over files on disk and adds checks of its own.
 */
#include "engine/scene/SceneLoader.h"
#include "engine/scene/LoaderAccess.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"

// [INDEX] limits · prefab asset kind · value conversion · object building · references ·
//         entry points · the data-folder lint

namespace nr {

namespace fs = std::filesystem;
using json = nlohmann::json;

// [SECTION] limits ---------------------------------------------------------------------------------
// Scene files are designer-written but still untrusted bytes: bound everything.
static constexpr size_t kMaxFileBytes = 32u << 20;
// Top-level objects have depth 0 and build refuses depth > 64, so a chain of 65 objects still
// loads. The count carries on through prefab instances instead of starting again inside them.
static constexpr int kMaxDepth = 64;         // object nesting
// Counts instances inside instances along one branch, not in a whole file. The prefab that
// instantiatePrefab or the folder check starts from has level 0 and does not use up a step.
static constexpr int kMaxPrefabDepth = 12;   // prefab inside prefab
// Counted per Builder, thus per load, and includes the objects that prefabs bring in. Objects
// already in the scene are not counted.
static constexpr size_t kMaxObjects = 200000;
static constexpr size_t kMaxListItems = 100000;

// Gives "file: where: what", such as "a.json: /objects/2/name: ...". An empty where drops out
// together with its colon, which suits errors that concern the file as a whole.
std::string LoadError::text() const {
    std::string s = file;
    if (!where.empty()) s += ": " + where;
    return s + ": " + what;
}

// An empty result can mean a failed read or an empty file, so callers test err and not the text.
// This needs err to be empty on entry.
static std::string readFile(const std::string& path, std::string& err) {
    std::string text;
    if (!readWholeFile(path, kMaxFileBytes, text, err)) return {};
    return text;
}

// On failure it appends exactly one error and leaves out as it was. The prefab loader relies on
// that when it takes errs.front() without looking at the size.
static bool parseJson(const std::string& text, const std::string& file, json& out, std::vector<LoadError>& errs) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // Turn the byte offset into line:column for the designer.
        size_t off = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        int line = 1, col = 1;
        for (size_t i = 0; i < off; ++i) {
            if (text[i] == '\n') { ++line; col = 1; }
            else ++col;
        }
        std::string what = e.what();
        // The JSON library puts a bracketed exception id in front of its message. Cutting at
        // "parse error" leaves the part that means something to a designer.
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        errs.push_back({file, std::to_string(line) + ":" + std::to_string(col), "malformed JSON: " + what});
        return false;
    } catch (const json::exception& e) {
        // Numbers out of range and the like: the file is not one we can read.
        errs.push_back({file, "", std::string("unreadable JSON: ") + e.what()});
        return false;
    }
}

// [SECTION] prefab asset kind ----------------------------------------------------------------------
namespace {
// The constructor of gPrefabKind runs during static initialization and registers the kind then.
// The lambda runs later, once per load that asks for it, and does no more than parse: no object is
// built until Builder reads the document.
struct PrefabKindRegistration {
    PrefabKindRegistration() {
        Assets::get().registerKind({Prefab::kKind, "prefabs", {".json"},
            [](const std::string& path, const std::string&, std::string& err) -> std::shared_ptr<Asset> {
                std::string text = readFile(path, err);
                if (!err.empty()) return nullptr;
                std::vector<LoadError> errs;
                json doc;
                if (!parseJson(text, path, doc, errs)) { err = errs.front().text(); return nullptr; }
                if (!doc.is_object()) { err = path + ": a prefab file holds one object"; return nullptr; }
                auto p = std::make_shared<Prefab>();
                // Held const and shared, since each instance of the prefab is built by reading
                // this one document again. Building must never change it.
                p->doc = std::make_shared<const json>(std::move(doc));
                return p;
            }});
    }
} gPrefabKind;
}  // namespace

// [SECTION] value conversion -----------------------------------------------------------------------
static const char* jsonKind(const json& j) {
    // The wording is chosen to end the sentence "expects ..., got ...". Signed and unsigned
    // integers are one kind to a designer, so they share a text.
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a flag";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

// A JSON number as a float. What a float cannot hold (1e300) is refused, not converted:
// that conversion is undefined behaviour.
static bool toFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Written as a negated <= so that a NaN, which fails every comparison, is refused along with
    // numbers that are too large. out keeps its old value on refusal.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out = float(d);
    return true;
}

// The length must match exactly. A wrong length writes nothing, but a bad element in the middle
// leaves the earlier ones written: [1, "a", 3] fails with out[0] already 1. Callers therefore read
// into a local array and copy it on success.
static bool readFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!toFloat(j[i], out[i])) return false;
    return true;
}

// Takes "#rrggbb" or "#rrggbbaa" in either case and writes c only on success. "#ff8000" gives 255,
// 128 and 0 with alpha 255, stored as 1, about 0.502, 0 and 1.
static bool parseHexColor(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Reads the two digits at i and i + 1, or gives -1 if one is not a hex digit. The length test
    // above keeps both indexes inside the text.
    auto hex = [&](size_t i) -> int {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char ch = s[k];
            v *= 16;
            if (ch >= '0' && ch <= '9') v += ch - '0';
            else if (ch >= 'a' && ch <= 'f') v += ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') v += ch - 'A' + 10;
            else return -1;
        }
        return v;
    };
    int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return false;
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
}

// The order of the tests picks the type of a binding's argument: 5 becomes an int, 5.0 a float,
// and 3000000000, too large for an int, a float as well. Null, objects and lists other than three
// numbers give an empty Value.
Value jsonToValue(const json& j) {
    if (j.is_boolean()) return Value::of(j.get<bool>());
    // The JSON library parses integers without a minus sign as unsigned and calls those integers
    // too. This test therefore takes the signed ones, in practice the negatives, and the next one
    // takes the rest.
    if (j.is_number_integer() && !j.is_number_unsigned() && j.get<long long>() >= INT32_MIN &&
        j.get<long long>() <= INT32_MAX)
        return Value::of(int(j.get<long long>()));
    if (j.is_number_unsigned() && j.get<unsigned long long>() <= INT32_MAX) return Value::of(int(j.get<long long>()));
    float f;
    if (toFloat(j, f)) return Value::of(f);
    if (j.is_number()) return {};  // beyond any float: the binding check reports it
    if (j.is_string()) return Value::of(j.get<std::string>());
    float v[3];
    if (readFloats(j, v, 3)) return Value::of(Vec3{v[0], v[1], v[2]});
    return {};
}

namespace {

// A reference noted while building and filled in by resolveRefs. The component is kept as a handle
// and the place as field plus index, not as a raw pointer to the value, because a list may be
// resized between the two steps.
struct PendingRef {
    Handle comp;
    const FieldInfo* field;
    long index;          // -1: the field itself; else a list element
    bool binding;        // the target of a Binding
    std::string path;
    Handle base;         // object that relative paths start from; none: the scene root
    std::string file, where;
};

// The state of one load. It is made by positional initialization at each place of use, so the
// order of these members is part of its interface. Errors go straight into the caller's list, and
// building goes on after most of them so that one run reports many mistakes.
struct Builder {
    Scene& scene;
    std::vector<LoadError>& errs;
    std::vector<PendingRef> refs;
    size_t objects = 0;
    // Names of the prefabs being built right now, not of those seen so far. Two instances of one
    // prefab side by side are fine; one inside itself is an error.
    std::set<std::string> prefabStack;

    void error(const std::string& file, const std::string& where, std::string what) {
        if (errs.size() < 200) errs.push_back({file, where, std::move(what)});
    }

    // Assigns one scalar of a field from JSON.
    bool assignScalar(FieldKind kind, const std::string& refType, void* p, const json& j, Component* comp,
                      const FieldInfo& f, long index, Handle base, const std::string& file, const std::string& where) {
        // Reports the mismatch and returns false, so that a case can leave with "return
        // wrong(...)". Such a return leaves the field with the value it had.
        auto wrong = [&](const char* expected) {
            error(file, where, std::string("field \"") + f.name + "\" expects " + expected + ", got " + jsonKind(j));
            return false;
        };
        // p must point to the C++ type that kind stands for, since each case casts it without a
        // further check. A true result for a reference means that it was queued, not that its
        // target exists.
        switch (kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) return wrong("true or false");
                *static_cast<bool*>(p) = j.get<bool>();
                return true;
            case FieldKind::Int:
                if (j.is_number_integer()) {
                    long long v = j.get<long long>();
                    if (v < INT32_MIN || v > INT32_MAX) return wrong("a 32-bit integer");
                    *static_cast<int*>(p) = int(v);
                    return true;
                }
                // A whole number written with a fraction or an exponent is accepted: 3.0 gives 3
                // and 1e2 gives 100. 3.5 fails the trunc test and ends at the error below.
                if (j.is_number_float()) {
                    double d = j.get<double>();
                    // Range first: converting 1e300 to an integer is undefined behaviour.
                    if (d >= INT32_MIN && d <= INT32_MAX && d == std::trunc(d)) {
                        *static_cast<int*>(p) = int(d);
                        return true;
                    }
                }
                return wrong("an integer");
            case FieldKind::Float:
                if (!j.is_number()) return wrong("a number");
                if (!toFloat(j, *static_cast<float*>(p))) return wrong("a number within a float's range");
                return true;
            case FieldKind::Text:
                if (!j.is_string()) return wrong("text");
                *static_cast<std::string*>(p) = j.get<std::string>();
                return true;
            case FieldKind::Vec2: {
                float v[2];
                if (!readFloats(j, v, 2)) return wrong("[x, y]");
                *static_cast<Vec2*>(p) = {v[0], v[1]};
                return true;
            }
            case FieldKind::Vec3: {
                float v[3];
                if (!readFloats(j, v, 3)) return wrong("[x, y, z]");
                *static_cast<Vec3*>(p) = {v[0], v[1], v[2]};
                return true;
            }
            case FieldKind::Color: {
                // Alpha starts at 1 and a three-number list never touches it, so [1, 0, 0] is
                // opaque red. Text that is not a valid hex color falls through to the list
                // readers, which refuse it.
                float v[4] = {1, 1, 1, 1};
                Color c;
                if (j.is_string() && parseHexColor(j.get<std::string>(), c)) { *static_cast<Color*>(p) = c; return true; }
                if (readFloats(j, v, 3) || readFloats(j, v, 4)) { *static_cast<Color*>(p) = {v[0], v[1], v[2], v[3]}; return true; }
                return wrong("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
            }
            case FieldKind::Rect: {
                float v[4];
                if (!readFloats(j, v, 4)) return wrong("[x, y, width, height]");
                *static_cast<Rect*>(p) = {v[0], v[1], v[2], v[3]};
                return true;
            }
            case FieldKind::Mask: {
                // A number is taken as the raw bits, cut to the low 32. This makes -1 the short
                // way to write a mask with every layer set.
                if (j.is_number_integer()) {
                    *static_cast<LayerMask*>(p) = LayerMask(uint32_t(j.get<long long>() & 0xffffffffll));
                    return true;
                }
                if (!j.is_array()) return wrong("a number or a list of layer names");
                // Each name sets the bit of its layer: layers 0 and 3 give 1 | 8 = 9. An empty
                // list is valid and gives a mask of no layers. The mask is stored after the loop,
                // so an unknown name leaves the field unchanged.
                uint32_t bits = 0;
                for (auto& n : j) {
                    int l = n.is_string() ? layers::nameToLayer(n.get<std::string>()) : -1;
                    if (l < 0) {
                        error(file, where, "field \"" + f.name + "\": no layer is named " + n.dump());
                        return false;
                    }
                    bits |= 1u << l;
                }
                *static_cast<LayerMask*>(p) = LayerMask(bits);
                return true;
            }
            case FieldKind::Object:
            case FieldKind::Component:
                if (j.is_null()) return true;
                if (!j.is_string()) return wrong("an object path");
                // The target may stand further down the file, so only its path is kept here. An
                // instance's override is queued after the prefab's own entry for the same field,
                // and resolveRefs works in queue order, so the override is the one that lasts.
                refs.push_back({comp->handle(), &f, index, false, j.get<std::string>(), base, file, where});
                return true;
            case FieldKind::Asset: {
                if (j.is_null()) {  // none: also takes a prefab's asset away on an instance
                    static_cast<AssetRefBase*>(p)->set(nullptr);
                    return true;
                }
                if (!j.is_string()) return wrong("an asset name");
                std::string err;
                // Loaded at once, unlike object references, because an asset does not depend on
                // what else the scene holds. On failure the field keeps its earlier asset.
                auto a = Assets::get().load(refType, j.get<std::string>(), err);
                if (!a) {
                    error(file, where, "field \"" + f.name + "\": " + err);
                    return false;
                }
                static_cast<AssetRefBase*>(p)->set(a);
                return true;
            }
            case FieldKind::Binding: {
                if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
                    return wrong("{\"target\": path, \"op\": name, \"arg\": value}");
                auto* b = static_cast<Binding*>(p);
                b->op = j["op"].get<std::string>();
                if (j.contains("arg")) {
                    b->arg = jsonToValue(j["arg"]);
                    if (j["arg"].is_number() && b->arg.isNone())
                        error(file, where + "/arg", "the binding's \"arg\" is beyond a float's range");
                }
                for (auto& [k, v] : j.items())
                    if (k != "op" && k != "arg" && k != "target") error(file, where + "/" + k, "a binding has no key \"" + k + "\"");
                if (j.contains("target") && !j["target"].is_null()) {
                    if (!j["target"].is_string()) return wrong("a binding target path");
                    // The binding flag makes resolveRefs write to the target member and not over
                    // the whole Binding. Without a target nothing is queued, and lintBindings then
                    // looks for the operation on the object that holds the component.
                    refs.push_back({comp->handle(), &f, index, true, j["target"].get<std::string>(), base, file, where});
                }
                return true;
            }
            // assignField takes a list apart and passes its element kind here, so this is reached
            // only for a list whose elements are lists. Nothing is set then.
            case FieldKind::List: break;
        }
        return false;
    }

    void assignField(Component* c, const FieldInfo& f, const json& j, Handle base, const std::string& file,
                     const std::string& where) {
        // Tested before access is called, because a computed field need not offer storage to write
        // to.
        if (f.readOnly) {
            error(file, where, "field \"" + f.name + "\" is computed and cannot be set");
            return;
        }
        void* p = f.access(c);
        if (f.kind != FieldKind::List) {
            assignScalar(f.kind, f.refType, p, j, c, f, -1, base, file, where);
            return;
        }
        if (!j.is_array()) {
            error(file, where, "field \"" + f.name + "\" expects a list, got " + std::string(jsonKind(j)));
            return;
        }
        if (j.size() > kMaxListItems) {
            error(file, where, "field \"" + f.name + "\" holds more than 100000 items");
            return;
        }
        // Sized before filling because listAt needs the slot to exist. The JSON list sets the
        // length, so a longer default or prefab list is cut. A bad item is reported under its own
        // index and the others are still assigned.
        f.listResize(p, j.size());
        for (size_t i = 0; i < j.size(); ++i)
            assignScalar(f.elem, f.refType, f.listAt(p, i), j[i], c, f, long(i), base, file, where + "/" + std::to_string(i));
    }

    void fillComponent(Component* c, const json& jc, Handle base, const std::string& file, const std::string& where) {
        fillFields(c, jc, "", base, file, where);
    }

    // A field named "group.field" belongs to a settings record (the AI's groups): scene data may
    // write it flat or as {"group": {"field": value}}.
    static bool hasRecord(const TypeInfo& t, const std::string& prefix) {
        // prefix ends in a dot, such as "sight.", and matches a field such as "sight.range". The
        // length test asks for something after the dot. Base types are searched too, as a record
        // may be declared there.
        for (const TypeInfo* b = &t; b; b = b->base)
            for (auto& f : b->fields)
                if (f.name.size() > prefix.size() && f.name.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }

    // For {"sight": {"range": 5}} there is no field "sight" but there are fields starting with
    // "sight.", so the call repeats on the inner object with that prefix and finds "sight.range".
    // A field with the exact name goes first, so an object value meant for it, such as a Binding,
    // is not taken for a record.
    void fillFields(Component* c, const json& jc, const std::string& prefix, Handle base, const std::string& file,
                    const std::string& where) {
        for (auto& [k, v] : jc.items()) {
            if (k == "type" || k == "_comment" || k == "//") continue;
            const std::string name = prefix + k;
            const FieldInfo* f = c->type().field(name);
            if (!f && v.is_object() && prefix.size() < 256 && hasRecord(c->type(), name + ".")) {
                fillFields(c, v, name + ".", base, file, where + "/" + k);
                continue;
            }
            if (!f) {
                error(file, where + "/" + k, "type " + c->type().name + " has no field \"" + name + "\"");
                continue;
            }
            assignField(c, *f, v, base, file, where + "/" + k);
        }
    }

    // An entry that cannot be used is reported and skipped, and the ones after it are still added.
    // Error places keep the index in the JSON list, which may then differ from the component's
    // position on the object.
    void addComponents(Object* o, const json& arr, Handle base, const std::string& file, const std::string& where) {
        if (!arr.is_array()) {
            error(file, where, "\"components\" must be a list");
            return;
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& jc = arr[i];
            std::string w = where + "/" + std::to_string(i);
            if (!jc.is_object() || !jc.contains("type") || !jc["type"].is_string()) {
                error(file, w, "a component is an object with a \"type\"");
                continue;
            }
            std::string tn = jc["type"].get<std::string>();
            const TypeInfo* t = Registry::get().find(tn);
            if (!t) {
                error(file, w + "/type", "unknown component or behaviour type \"" + tn + "\"");
                continue;
            }
            if (!t->create) {
                error(file, w + "/type", "type \"" + tn + "\" is abstract; use one of its kinds");
                continue;
            }
            Component* c = o->addDeferred(*t);
            fillComponent(c, jc, base, file, w);
        }
    }

    // A key that is absent leaves that part alone. On a prefab instance this keeps the prefab's
    // own value: an entry with only "position" moves the instance but does not reset its rotation
    // or scale.
    void setTransform(Object* o, const json& j, const std::string& file, const std::string& where) {
        float v[3];
        if (auto it = j.find("position"); it != j.end()) {
            if (readFloats(*it, v, 3)) o->setLocalPosition({v[0], v[1], v[2]});
            else error(file, where + "/position", "\"position\" expects [x, y, z]");
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            if (readFloats(*it, v, 3)) o->setLocalEulerAngles({v[0], v[1], v[2]});
            else error(file, where + "/rotation", "\"rotation\" expects [x, y, z] in degrees");
        }
        if (auto it = j.find("scale"); it != j.end()) {
            // A single number scales evenly: 2 becomes (2, 2, 2). It is tried second, as
            // readFloats refuses anything that is not a list.
            if (readFloats(*it, v, 3)) o->setLocalScale({v[0], v[1], v[2]});
            else if (float s; toFloat(*it, s)) o->setLocalScale({s, s, s});
            else error(file, where + "/scale", "\"scale\" expects [x, y, z] or a number");
        }
    }

    void setIdentity(Object* o, const json& j, const std::string& file, const std::string& where) {
        if (auto it = j.find("name"); it != j.end()) {
            // A slash is refused because look-ups split paths at it, so an object named "a/b"
            // could not be reached by path.
            if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().find('/') == std::string::npos)
                o->setName(it->get<std::string>());
            else error(file, where + "/name", "\"name\" must be non-empty text without \"/\"");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) o->setTag(it->get<std::string>());
            else error(file, where + "/tag", "\"tag\" must be text");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // The range 0..31 matches the 32 bits of a layer mask. A name goes through the same
            // table as the names in a mask field.
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31) o->setLayer(it->get<int>());
            else if (it->is_string() && layers::nameToLayer(it->get<std::string>()) >= 0) o->setLayer(layers::nameToLayer(it->get<std::string>()));
            else error(file, where + "/layer", "\"layer\" must be 0..31 or a layer name, got " + it->dump());
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) LoaderAccess::setActiveSelf(*o, it->get<bool>());
            else error(file, where + "/active", "\"active\" must be true or false");
        }
    }

    // Builds one object and everything below it. Null means the object itself was refused; trouble
    // in its components or children is only recorded. base is where relative paths start, and an
    // empty one means the scene root or, inside a prefab, a root that buildPrefab fills in later.
    Object* build(const json& j, Object* parent, Handle base, const std::string& file, const std::string& where,
                  int depth, int prefabDepth) {
        if (!j.is_object()) {
            error(file, where, "an object must be a JSON object");
            return nullptr;
        }
        if (depth > kMaxDepth) {
            error(file, where, "objects are nested more than 64 deep");
            return nullptr;
        }
        if (++objects > kMaxObjects) {
            // The counter keeps rising for each refused object, so the equality holds once and the
            // limit is reported a single time, not for every object past it.
            if (objects == kMaxObjects + 1) error(file, where, "more than 200000 objects");
            return nullptr;
        }
        // An unknown key is reported but does not stop the object from being built, so a
        // misspelled key and the mistakes below it show up in the same run.
        static const std::set<std::string> kKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                                    "components", "children", "prefab", "overrides", "_comment", "//"};
        for (auto& [k, v] : j.items())
            if (!kKeys.count(k)) error(file, where + "/" + k, "an object has no key \"" + k + "\"");

        Object* o = nullptr;
        if (auto pit = j.find("prefab"); pit != j.end()) {
            if (!pit->is_string()) {
                error(file, where + "/prefab", "\"prefab\" must be a prefab name");
                return nullptr;
            }
            if (prefabDepth >= kMaxPrefabDepth) {
                error(file, where + "/prefab", "prefabs are nested more than 12 deep");
                return nullptr;
            }
            std::string pname = pit->get<std::string>();
            // If A holds B and B holds A, the stack is {A, B} when A comes up again, and the build
            // stops there. This comes before the load and before any object of the inner instance
            // is made.
            if (prefabStack.count(pname)) {
                error(file, where + "/prefab", "prefab \"" + pname + "\" contains itself");
                return nullptr;
            }
            std::string err;
            auto prefab = Assets::get().load<Prefab>(pname, err);
            if (!prefab) {
                error(file, where + "/prefab", err);
                return nullptr;
            }
            prefabStack.insert(pname);
            // depth is passed on without adding one, since the prefab's root takes the place of
            // this entry. The name leaves the stack before the null test, so a failed build does
            // not block a later instance of the same prefab.
            o = buildPrefab(*prefab, parent, depth, prefabDepth + 1);
            prefabStack.erase(pname);
            if (!o) return nullptr;
            // The instance's own keys; paths in its overrides are written from this file's view.
            setIdentity(o, j, file, where);
            setTransform(o, j, file, where);
            if (auto ov = j.find("overrides"); ov != j.end()) applyOverrides(o, *ov, base, file, where + "/overrides");
        } else {
            if (!j.contains("name")) error(file, where, "an object needs a \"name\"");
            // adopt links the object into the scene without making it live, even if the scene is
            // running. No hook can then see a half-filled object; activate or makeLive wakes the
            // finished tree. A missing name is an error, but the object is still built as "Object"
            // so that its contents get checked.
            o = scene.adopt(std::make_unique<Object>(scene, "Object"), parent);
            setIdentity(o, j, file, where);
            setTransform(o, j, file, where);
            if (j.contains("overrides")) error(file, where + "/overrides", "\"overrides\" belong to prefab instances");
        }
        // For an instance these components and children come on top of the prefab's. They are
        // added after the overrides are applied, so an override can reach only what the prefab
        // itself brought.
        if (auto it = j.find("components"); it != j.end()) addComponents(o, *it, base, file, where + "/components");
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) error(file, where + "/children", "\"children\" must be a list");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    build((*it)[i], o, base, file, where + "/children/" + std::to_string(i), depth + 1, prefabDepth);
        }
        return o;
    }

    Object* buildPrefab(const Prefab& p, Object* parent, int depth, int prefabDepth) {
        // Inside a prefab, paths start at the prefab's own root.
        size_t refsBefore = refs.size();
        // The root's handle does not exist yet, so references inside are queued with an empty
        // base. Errors in here name the prefab's file, not the file that places it.
        Object* root = build(*p.doc, parent, Handle{}, p.path, "", depth, prefabDepth);
        if (!root) return nullptr;
        // Gives the new references their starting object. If 3 were queued before and 5 after,
        // entries 3 and 4 are looked at. A nested prefab has already set its own root on its
        // references, so the test for an empty base keeps those from being moved to the outer
        // root.
        for (size_t i = refsBefore; i < refs.size(); ++i)
            if (!refs[i].base) refs[i].base = root->handle();
        return root;
    }

    // Expects a shape such as {"Body/Gun": {"Weapon": {"damage": 5}}}, with "." for the instance
    // itself. Each mistake skips its own entry only.
    void applyOverrides(Object* inst, const json& ov, Handle base, const std::string& file, const std::string& where) {
        if (!ov.is_object()) {
            error(file, where, "\"overrides\" maps object paths to {type: {field: value}}");
            return;
        }
        for (auto& [path, comps] : ov.items()) {
            std::string w = where + "/" + path;
            Object* target = path == "." ? inst : inst->findChild(path);
            if (!target) {
                error(file, w, "the prefab has no object \"" + path + "\"");
                continue;
            }
            if (!comps.is_object()) {
                error(file, w, "expects {type: {field: value}}");
                continue;
            }
            for (auto& [tn, fields] : comps.items()) {
                // Inside an override, "active" with a flag switches the object on or off. With any
                // other value it is looked up as a type name like the rest.
                if (tn == "active" && fields.is_boolean()) {
                    LoaderAccess::setActiveSelf(*target, fields.get<bool>());
                    continue;
                }
                const TypeInfo* t = Registry::get().find(tn);
                Component* c = t ? target->get(*t) : nullptr;
                if (!c) {
                    error(file, w + "/" + tn, "object \"" + path + "\" has no component \"" + tn + "\"");
                    continue;
                }
                if (!fields.is_object()) {
                    error(file, w + "/" + tn, "expects {field: value}");
                    continue;
                }
                fillComponent(c, fields, base, file, w + "/" + tn);
            }
        }
    }

    // A leading slash means the scene root, even from inside a prefab. Otherwise the path starts
    // below base, where "." is base itself, and without a base it starts at the scene root. Null
    // means that nothing was found or that base no longer exists.
    Object* resolvePath(const PendingRef& r) {
        std::string_view p = r.path;
        if (!p.empty() && p.front() == '/') return scene.find(p);
        if (r.base) {
            auto* b = static_cast<Object*>(HandleTable::lookup(r.base));
            if (!b) return nullptr;
            if (p == ".") return b;
            return b->findChild(p);
        }
        return scene.find(p);
    }

    void resolveRefs() {
        for (auto& r : refs) {
            auto* c = static_cast<Component*>(HandleTable::lookup(r.comp));
            if (!c) continue;
            Object* target = resolvePath(r);
            if (!target) {
                error(r.file, r.where, "field \"" + r.field->name + "\": no object at \"" + r.path + "\"");
                continue;
            }
            void* p = r.field->access(c);
            // The address is worked out afresh from the component, as an override may have resized
            // the list since the reference was queued.
            if (r.index >= 0) p = r.field->listAt(p, size_t(r.index));
            if (r.binding) {
                static_cast<Binding*>(p)->target = ObjectRef(target);
                continue;
            }
            // For a list the element kind decides, because p now points to one element and the
            // cast below has to match it.
            FieldKind k = r.field->kind == FieldKind::List ? r.field->elem : r.field->kind;
            if (k == FieldKind::Object) {
                *static_cast<ObjectRef*>(p) = ObjectRef(target);
            } else {
                const TypeInfo* t = Registry::get().find(r.field->refType);
                // The path names an object, while the field wants a component on it, so the
                // field's declared type is looked up there. An object without one is an error and
                // the field stays unset.
                Component* found = t ? target->get(*t) : nullptr;
                if (!found) {
                    error(r.file, r.where, "field \"" + r.field->name + "\": object \"" + r.path + "\" has no " +
                                               r.field->refType);
                    continue;
                }
                static_cast<RefBase*>(p)->set(found);
            }
        }
        refs.clear();
    }
};

}  // namespace

// [SECTION] entry points ---------------------------------------------------------------------------
SceneLoadResult loadSceneText(const std::string& text, const std::string& file, const std::string& sceneName) {
    // Returns a scene only if no error was recorded. The scene is built but not activated: none of
    // its hooks have run, and the caller has to start it.
    SceneLoadResult res;
    json doc;
    if (!parseJson(text, file, doc, res.errors)) return res;
    if (!doc.is_object()) {
        res.errors.push_back({file, "", "a scene file is a JSON object with \"objects\""});
        return res;
    }
    for (auto& [k, v] : doc.items())
        if (k != "scene" && k != "objects" && k != "_comment" && k != "//")
            res.errors.push_back({file, "/" + k, "a scene file has no key \"" + k + "\""});
    // The "scene" key may be left out, but if present it must equal the name the caller loads
    // under. This catches a file that was copied and not renamed inside.
    if (auto it = doc.find("scene"); it != doc.end() && (!it->is_string() || it->get<std::string>() != sceneName))
        res.errors.push_back({file, "/scene", "names the scene " + it->dump() + " but the file is for \"" + sceneName + "\""});
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) {
        res.errors.push_back({file, "/objects", "a scene needs an \"objects\" list"});
        return res;
    }
    auto scene = std::make_unique<Scene>(sceneName);
    Builder b{*scene, res.errors, {}, 0, {}};
    try {
        for (size_t i = 0; i < objs->size(); ++i)
            b.build((*objs)[i], nullptr, Handle{}, file, "/objects/" + std::to_string(i), 0, 0);
        // Runs after the whole list is built, so the first object may refer to the last.
        b.resolveRefs();
    } catch (const json::exception& e) {
        // Every value is kind-checked before use; this is the backstop that keeps a bad file a
        // refused file and never a crash.
        res.errors.push_back({file, "", std::string("unreadable value: ") + e.what()});
    }
    // One error is enough to refuse the scene. The unique_ptr then destroys it on return, and
    // since it was never activated, its destructor does not go through shutdown.
    if (res.errors.empty()) res.scene = std::move(scene);
    return res;
}

SceneLoadResult loadSceneFile(const std::string& path, const std::string& sceneName) {
    std::string err;
    std::string text = readFile(path, err);
    if (!err.empty()) {
        SceneLoadResult r;
        r.errors.push_back({path, "", err});
        return r;
    }
    return loadSceneText(text, path, sceneName);
}

Object* instantiatePrefab(Scene& scene, const Prefab& prefab, Vec3 position, Quat rotation, Object* parent) {
    std::vector<LoadError> errs;
    // The stack starts with this prefab's own name, as buildPrefab is called directly and not
    // through the branch of build that would add it. Without this, a prefab holding itself would
    // be built one level deep before being caught.
    Builder b{scene, errs, {}, 0, {prefab.name}};
    Object* root = nullptr;
    try {
        root = b.buildPrefab(prefab, parent, 0, 0);
        b.resolveRefs();
    } catch (const json::exception& e) {
        errs.push_back({prefab.path, "", std::string("unreadable value: ") + e.what()});
    }
    // Unlike a scene, an instance with errors is kept: what could be set is set, the rest goes to
    // the log. Null is returned only if there is no root object.
    for (auto& e : errs) log().error("{}", e.text());
    if (!root) return nullptr;
    // "Object" is the name build gives when the file has none, so the prefab's name replaces it. A
    // root called "Enemy" ends up as "Enemy(Clone)".
    if (root->name() == "Object" || root->name().empty()) root->setName(prefab.name);
    root->setName(root->name() + "(Clone)");
    // The given pose replaces the position and rotation written in the prefab; its scale stays. A
    // root has no parent for a local pose to be relative to, so there the local setters do.
    if (parent) {
        root->setPosition(position);
        root->setRotation(rotation);
    } else {
        root->setLocalPosition(position);
        root->setLocalRotation(rotation);
    }
    // Comes last because enable hooks run in here and should find fields, references and pose in
    // place. In a scene that is not yet activated, activate does this for all objects together.
    if (scene.isActivated()) scene.makeLive(root);
    return root;
}

// [SECTION] the data-folder lint -------------------------------------------------------------------
// Fields a behaviour needs set (its registration marks them required) are reported when unset,
// before anyone plays the scene.
static void lintRequired(Scene& scene, std::vector<LoadError>& out, const std::string& file) {
    scene.forEachObject([&](Object& o) {
        for (auto& c : o.components()) {
            std::vector<const FieldInfo*> fields;
            c->type().allFields(fields);
            for (const FieldInfo* f : fields) {
                if (!f->required) continue;
                void* p = f->access(c.get());
                // Only references, assets and text can be seen to be unset. A required number or
                // flag counts as set, since its default looks like any other value.
                bool set = true;
                if (f->kind == FieldKind::Object) set = static_cast<ObjectRef*>(p)->isAssigned();
                else if (f->kind == FieldKind::Component) set = static_cast<RefBase*>(p)->isAssigned();
                else if (f->kind == FieldKind::Asset) set = static_cast<AssetRefBase*>(p)->isAssigned();
                else if (f->kind == FieldKind::Text) set = !static_cast<std::string*>(p)->empty();
                if (!set)
                    out.push_back({file, o.path(), c->type().name + " needs its field \"" + f->name + "\" set"});
            }
        }
    });
}

// A binding whose operation no component of its target has would only warn when it fires.
static void lintBindings(Scene& scene, std::vector<LoadError>& out, const std::string& file) {
    auto check = [&](Object& holder, Component& c, const FieldInfo& f, const Binding& b, const std::string& at) {
        if (b.op.empty()) {
            out.push_back({file, holder.path(), c.type().name + "." + f.name + at + ": the binding names no operation"});
            return;
        }
        // A binding without a target acts on the object that holds it, so the operation is looked
        // for there.
        Object* target = b.target.isAssigned() ? b.target.get() : &holder;
        if (!target) return;  // an unresolved path is reported by the loader
        for (auto& tc : target->components())
            if (tc->type().op(b.op)) return;
        // Searches every registered type only to choose the message: an operation known elsewhere
        // points to a wrong target, one known nowhere points to a misspelled name.
        bool anywhere = false;
        for (const TypeInfo* t : Registry::get().all()) anywhere = anywhere || t->op(b.op);
        out.push_back({file, holder.path(),
                       c.type().name + "." + f.name + at + ": " +
                           (anywhere ? "no component on \"" + target->path() + "\" has an operation \"" + b.op + "\""
                                     : "no behaviour has an operation \"" + b.op + "\"")});
    };
    scene.forEachObject([&](Object& o) {
        for (auto& c : o.components()) {
            std::vector<const FieldInfo*> fields;
            c->type().allFields(fields);
            for (const FieldInfo* f : fields) {
                // Fields without an accessor have to be skipped before the call below. Computed
                // ones cannot be set from a file, so there is nothing in them to check.
                if (f->readOnly || !f->access) continue;
                void* p = f->access(c.get());
                if (f->kind == FieldKind::Binding) check(o, *c, *f, *static_cast<Binding*>(p), "");
                else if (f->kind == FieldKind::List && f->elem == FieldKind::Binding)
                    for (size_t i = 0; i < f->listSize(p); ++i)
                        check(o, *c, *f, *static_cast<Binding*>(f->listAt(p, i)), "[" + std::to_string(i) + "]");
            }
        }
    });
}

// The folder being checked counts as a data folder whatever the asset roots are.
static bool linkStaysInside(const std::string& root, const fs::path& link, std::string& err) {
    std::error_code ec;
    // Both paths are resolved through their links before they are compared; a failure gives an
    // empty path. With root /d, a target /d/prefabs/a is "prefabs/a" and inside, while /d2/a is
    // "../d2/a" and not. In the second case, or on failure, Assets decides.
    fs::path real = fs::canonical(link, ec), realRoot = fs::canonical(root, ec);
    if (!real.empty() && !realRoot.empty()) {
        fs::path rel = real.lexically_relative(realRoot);
        if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return Assets::get().insideDataFolder(link.string(), err);
}

// Every link in a data folder must lead to a file inside a data folder; the loaders refuse the
// others, and the lint names them first.
static void lintLinks(const std::string& root, std::vector<LoadError>& out) {
    std::error_code ec;
    std::vector<fs::path> links;
    // The iteration uses error codes, so a folder that cannot be read ends the walk and does not
    // throw. Linked folders are listed but not entered.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_symlink(ec)) links.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(links.begin(), links.end());
    for (auto& l : links)
        if (std::string err; !linkStaysInside(root, l, err)) out.push_back({l.string(), "", "a link: " + err});
}

static std::vector<DataCheck>& dataChecks() {
    // A static inside the function is created on first use. Registrations in other source files
    // run during static initialization in no fixed order and would otherwise risk reaching a list
    // that is not constructed yet.
    static std::vector<DataCheck> v;
    return v;
}

DataCheckRegistration::DataCheckRegistration(DataCheck fn) { dataChecks().push_back(fn); }

bool& dataCheckFixes() {
    // One flag for the whole process, off at the start. It is returned by reference so that a
    // caller can switch it on.
    static bool fix = false;
    return fix;
}

static std::vector<SceneCheck>& sceneChecks() {
    static std::vector<SceneCheck> v;
    return v;
}

SceneCheckRegistration::SceneCheckRegistration(SceneCheck fn) { sceneChecks().push_back(fn); }

// Without a scenes folder it stops with that one error. Otherwise it loads each scene and prefab
// in sorted order, then checks the links, then runs the registered folder checks, gathering all
// results in one list. An empty list means nothing was found.
std::vector<LoadError> checkDataFolder(const std::string& root) {
    std::vector<LoadError> all;
    std::error_code ec;
    fs::path scenes = fs::path(root) / "scenes";
    if (!fs::is_directory(scenes, ec)) {
        all.push_back({root, "", "no scenes/ folder here"});
        return all;
    }
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") {
            if (std::string why; e.is_symlink() && !linkStaysInside(root, e.path(), why)) continue;  // named by lintLinks
            auto rel = fs::relative(e.path(), root).string();
            if (rel.rfind("scenes/", 0) == 0 || rel.rfind("prefabs/", 0) == 0) files.push_back(e.path());
        }
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        auto rel = fs::relative(f, root).string();
        if (rel.rfind("scenes/", 0) == 0) {
            // The file name without its extension is the expected scene name: menu.json must hold
            // the scene "menu" if it names one.
            auto r = loadSceneFile(f.string(), f.stem().string());
            for (auto& e : r.errors) all.push_back(e);
            // These checks need a built scene to walk, so a file with load errors gets its load
            // errors only until those are gone.
            if (r.scene) {
                lintRequired(*r.scene, all, f.string());
                lintBindings(*r.scene, all, f.string());
                for (SceneCheck check : sceneChecks()) check(*r.scene, f.string(), all);
            }
        } else {
            std::string err;
            std::string text = readFile(f.string(), err);
            if (!err.empty()) { all.push_back({f.string(), "", err}); continue; }
            json doc;
            if (!parseJson(text, f.string(), doc, all)) continue;
            if (!doc.is_object()) { all.push_back({f.string(), "", "a prefab file holds one object"}); continue; }
            Prefab p;
            p.path = f.string();
            p.name = rel;
            p.doc = std::make_shared<const json>(std::move(doc));
            // Each prefab is built into a scene of its own that is never activated, so no hook
            // runs, and that goes away at the end of this pass. Builder reports straight into the
            // common list.
            Scene scratch("check");
            Builder b{scratch, all, {}, 0, {rel}};
            b.buildPrefab(p, nullptr, 0, 0);
            b.resolveRefs();
            // Bindings of a prefab are checked in the scenes that place it: an instance may add
            // the behaviour that answers them.
            lintRequired(scratch, all, f.string());
        }
    }
    lintLinks(root, all);
    for (DataCheck check : dataChecks())
        for (auto& e : check(root)) all.push_back(e);
    return all;
}

}  // namespace nr
