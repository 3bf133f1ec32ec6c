/*
 * Holds the table of component types and shared slots, and the code that reads fields and runs
 * operations by name. Static initialisers in many .cpp files fill the table through add and
 * addShared. Base names stay plain text until the first find or all, when link turns them into
 * pointers and merges hook bits. Field and operation lookups then walk those base pointers, and
 * sendMessage, readField and invokeBinding are built on them. Registration mistakes abort the
 * process with a message on stderr, while a failed lookup by find, findShared or readField is
 * reported to the caller.
 */
#include "engine/scene/Registry.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include "engine/core/Format.h"

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LoaderAccess.h"

namespace nr {

// The function-local static is built on first call, so registrations running during static
// initialisation can reach it whatever order their files are initialised in.
Registry& Registry::get() {
    static Registry r;
    return r;
}

namespace {
// Registers the root type by hand during static initialisation. It has no create function, and its
// empty base name makes it the end of a base chain.
struct ComponentBaseRegistration {
    ComponentBaseRegistration() {
        TypeInfo t;
        t.name = "Component";
        FieldInfo enabled;
        enabled.name = "enabled";
        enabled.kind = FieldKind::Bool;
        enabled.access = [](Component* c) -> void* { return &LoaderAccess::enabledFlag(*c); };
        t.fields.push_back(enabled);
        Registry::get().add(std::move(t));
    }
} gComponentBase;
}  // namespace

TypeInfo& Registry::add(TypeInfo t) {
    if (types_.count(t.name)) {
        std::fprintf(stderr, "registry: type \"%s\" is registered twice; give the class another name\n", t.name.c_str());
        std::abort();
    }
    // Each TypeInfo has its own heap allocation, so pointers and references to it stay valid as
    // the vector grows.
    storage_.push_back(std::make_unique<TypeInfo>(std::move(t)));
    TypeInfo* p = storage_.back().get();
    types_[p->name] = p;
    // A type added after linking still needs its base and hooks, so the next lookup must link
    // again.
    linked_ = false;
    return *p;
}

const SharedInfo& Registry::addShared(SharedInfo s) {
    if (findShared(s.name)) {
        std::fprintf(stderr, "registry: shared slot \"%s\" is registered twice; give it another name\n", s.name.c_str());
        std::abort();
    }
    shared_.push_back(std::make_unique<SharedInfo>(std::move(s)));
    return *shared_.back();
}

const SharedInfo* Registry::findShared(std::string_view name) const {
    for (auto& s : shared_)
        if (s->name == name) return s.get();
    return nullptr;
}

const SharedInfo& Registry::requireShared(std::string_view name) const {
    if (const SharedInfo* s = findShared(name)) return *s;
    // A string_view need not end in a null character, hence the explicit length for printf.
    std::fprintf(stderr, "registry: no shared slot \"%.*s\"; add NR_REGISTER_SHARED next to its struct\n",
                 int(name.size()), name.data());
    std::abort();
}

std::vector<const SharedInfo*> Registry::allShared() const {
    std::vector<const SharedInfo*> out;
    for (auto& s : shared_) out.push_back(s.get());
    return out;
}

// Resolves base names late because a derived type may register before its base. All base pointers
// are set before any hooks are merged, since the second pass walks whole chains. With hooks 1 on
// the base and 8 on the derived type, the derived type ends with 9; repeating the merge changes
// nothing.
void Registry::link() {
    if (linked_) return;
    for (auto& t : storage_) {
        if (t->baseName.empty()) continue;
        auto it = types_.find(t->baseName);
        if (it == types_.end()) {
            std::fprintf(stderr, "registry: type \"%s\" names an unregistered base \"%s\"\n", t->name.c_str(),
                         t->baseName.c_str());
            std::abort();
        }
        t->base = it->second;
    }
    // Hooks overridden by a base count for the derived type too.
    for (auto& t : storage_)
        for (const TypeInfo* b = t->base; b; b = b->base) t->hooks |= b->hooks;
    linked_ = true;
}

const TypeInfo* Registry::find(std::string_view name) {
    // Linking first means callers never receive a type whose base pointer is still unresolved;
    // this is also why find is not const.
    link();
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::require(std::string_view name) {
    const TypeInfo* t = find(name);
    if (!t) {
        std::fprintf(stderr, "registry: type \"%.*s\" is used but never registered (add NR_REGISTER to its .cpp)\n",
                     int(name.size()), name.data());
        std::abort();
    }
    return *t;
}

std::vector<const TypeInfo*> Registry::all() {
    link();
    std::vector<const TypeInfo*> out;
    for (auto& t : storage_) out.push_back(t.get());
    return out;
}

// Searches from the derived type towards the root, so a field redeclared in a derived type hides
// the base's field of that name.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// Unlike field, this keeps both entries when a derived type reuses a base's field name, the base's
// one first.
void TypeInfo::allFields(std::vector<const FieldInfo*>& out) const {
    if (base) base->allFields(out);
    for (auto& f : fields) out.push_back(&f);
}

namespace reg {

// Splits the mixed entry list in two, keeping declaration order within the fields and within the
// operations.
TypeInfo& addType(TypeInfo t, std::vector<Entry> entries) {
    for (auto& e : entries) {
        if (e.what == Entry::What::Field) t.fields.push_back(std::move(e.field));
        else t.ops.push_back(std::move(e.op));
    }
    return Registry::get().add(std::move(t));
}

void startNamedSequence(Component& c, const std::string& name, Sequence&& s) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    assert(b && "only behaviours run timed sequences");
    b->start(name, std::move(s));
}

}  // namespace reg

int sendMessage(Object* target, std::string_view op, const Value& arg) {
    if (!target || target->isDestroyed()) return 0;
    int ran = 0;
    // An operation may add or remove components of this object.
    ComponentSnapshot(*target).forEach([&](Component& c) {
        if (const OpInfo* o = c.type().op(op)) {
            o->invoke(c, *o, arg);
            ++ran;
        }
    });
    return ran;
}

void invokeBinding(const Binding& b, Object* self) {
    // An unset target falls back to self, but a target that was set and no longer resolves does
    // not: it ends in the error below.
    Object* target = b.target.isAssigned() ? b.target.get() : self;
    if (!target) {
        log().error("binding \"{}\": its target object is gone", b.op);
        return;
    }
    if (sendMessage(target, b.op, b.arg) == 0)
        log().warn("binding: no component on \"{}\" has an operation \"{}\"", target->path(), b.op);
}

static std::string objText(Object* o) { return o ? o->path() : "none"; }

static std::string scalarText(FieldKind k, void* p, const std::string& refType) {
    switch (k) {
        case FieldKind::Bool: return *static_cast<bool*>(p) ? "yes" : "no";
        case FieldKind::Int: return std::to_string(*static_cast<int*>(p));
        case FieldKind::Float: return nr::format("{}", *static_cast<float*>(p));
        case FieldKind::Text: return *static_cast<std::string*>(p);
        case FieldKind::Vec2: { auto v = *static_cast<Vec2*>(p); return nr::format("{},{}", v.x, v.y); }
        case FieldKind::Vec3: { auto v = *static_cast<Vec3*>(p); return nr::format("{},{},{}", v.x, v.y, v.z); }
        case FieldKind::Color: { auto c = *static_cast<Color*>(p); return nr::format("{},{},{},{}", c.r, c.g, c.b, c.a); }
        case FieldKind::Rect: { auto r = *static_cast<Rect*>(p); return nr::format("{},{},{},{}", r.x, r.y, r.w, r.h); }
        case FieldKind::Object: return objText(static_cast<ObjectRef*>(p)->get());
        case FieldKind::Component: {
            Component* c = static_cast<RefBase*>(p)->component();
            return c ? c->object().path() : "none";
        }
        case FieldKind::Asset: {
            auto* a = static_cast<AssetRefBase*>(p);
            return a->isAssigned() ? a->name() : "none";
        }
        case FieldKind::Binding: {
            auto* b = static_cast<Binding*>(p);
            // An unset target prints as "self.fadeIn", a set one that no longer resolves as
            // "none.fadeIn".
            return (b->target.isAssigned() ? objText(b->target.get()) : std::string("self")) + "." + b->op;
        }
        case FieldKind::Mask: return std::to_string(static_cast<LayerMask*>(p)->bits);
        case FieldKind::List: break;
    }
    (void)refType;
    return "?";
}

std::string fieldText(Component& c, const FieldInfo& f) {
    // Computed properties have a getter and no access function, so this test must come before
    // access is called.
    if (f.getter) return f.getter(c).toText();
    void* p = f.access(&c);
    if (f.kind != FieldKind::List) return scalarText(f.kind, p, f.refType);
    std::string out = "[";
    size_t n = f.listSize(p);
    // Three ints 1, 2, 3 give "[1, 2, 3]", and an empty list gives "[]".
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += scalarText(f.elem, f.listAt(p, i), f.refType);
    }
    return out + "]";
}

bool readField(Component& c, std::string_view name, Value& out) {
    const FieldInfo* f = c.type().field(name);
    if (!f) return false;
    if (f->getter) { out = f->getter(c); return true; }
    void* p = f->access(&c);
    switch (f->kind) {
        case FieldKind::Bool: out = Value::of(*static_cast<bool*>(p)); break;
        case FieldKind::Int: out = Value::of(*static_cast<int*>(p)); break;
        case FieldKind::Float: out = Value::of(*static_cast<float*>(p)); break;
        case FieldKind::Text: out = Value::of(*static_cast<std::string*>(p)); break;
        case FieldKind::Vec3: out = Value::of(*static_cast<Vec3*>(p)); break;
        case FieldKind::Object: out = Value::of(static_cast<ObjectRef*>(p)->get()); break;
        // The unsigned bits become a signed int, so a full mask of 0xffffffff reads as -1 here,
        // while fieldText prints 4294967295.
        case FieldKind::Mask: out = Value::of(int(static_cast<LayerMask*>(p)->bits)); break;
        // A list reads as its element count; its contents are available only through fieldText.
        case FieldKind::List: out = Value::of(int(f->listSize(p))); break;
        // Kinds without a case here, such as Vec2, Color and Asset, are returned as text: a Vec2
        // of 1 and 2 becomes "1,2".
        default: out = Value::of(fieldText(c, *f)); break;
    }
    return true;
}

}  // namespace nr
