#pragma once
// The registry: one table of names for every behaviour and engine component type, with its
// inspector fields (name, kind, default) and its public operations (none or one argument).
// The scene loader, messages, bindings, the scenario runner and the inspector all read it.
//
// Registration sits next to the class, in its .cpp:
//
//   NR_REGISTER(FadeInOut, "Behaviour",
//       NR_FIELD(fadeOutTexture),
//       NR_FIELD(drawDepth),
//       NR_OP(fadeIn),
//       NR_OP(fadeOut))
//
// and the class declares itself with NR_TYPE(FadeInOut) in its body. Field kinds follow the member
// types; defaults are the members' initial values (the one place defaults live).
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/scene/Object.h"

namespace nr {

class Behaviour;
class Sequence;

// An operation bound by name in scene data: buttons, taps, triggers, animation events.
struct Binding {
    ObjectRef target;   // none: the object that holds the binding
    std::string op;
    Value arg;
};

// Bits of a 32-layer mask; scene data may give a number or a list of layer names.
struct LayerMask {
    uint32_t bits = 0xffffffffu;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}
    constexpr bool has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

enum class FieldKind : uint8_t {
    Bool, Int, Float, Text, Vec2, Vec3, Color, Rect, Object, Component, Asset, Binding, Mask, List
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elem = FieldKind::Int;   // element kind of a List
    std::string refType;               // component type of Component fields, asset kind of Asset fields
    bool readOnly = false;             // computed properties: read by scripts, never loaded
    bool required = false;             // the linter reports it when unset
    void* (*access)(Component*) = nullptr;
    // Lists.
    size_t (*listSize)(void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    // Computed properties.
    Value (*getter)(Component&) = nullptr;
};

struct OpInfo {
    std::string name;
    Value::Kind arg = Value::Kind::None;  // None: no argument
    bool isSequence = false;              // starts a timed sequence of that name
    void (*invoke)(Component&, const OpInfo&, const Value&) = nullptr;
};

struct TypeInfo {
    std::string name;
    std::string baseName;
    const TypeInfo* base = nullptr;
    Component* (*create)() = nullptr;  // null for abstract bases
    bool isBehaviour = false;
    uint32_t hooks = 0;                // which behaviour hooks the type overrides (HookBits)
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // A kind of a family: the constants of its row (see NR_FAMILY) and which row type they are.
    const void* row = nullptr;
    const void* rowType = nullptr;

    bool isA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    bool isA(std::string_view other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t->name == other) return true;
        return false;
    }
    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    void allFields(std::vector<const FieldInfo*>& out) const;  // base first
};

enum HookBits : uint32_t {
    kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4, kHookGui = 8,
    kHookTriggers = 16, kHookCollision = 32, kHookTap = 64, kHookPointer = 128,
};

// State that behaviours share for a whole run (the screen fader) lives in engine-owned slots, one
// per registered type; the scenario runner and `dump` read their fields by name from here.
struct SharedField {
    std::string name;
    Value (*read)(const void* slot) = nullptr;
};
struct SharedInfo {
    std::string name;             // how scripts name the slot ("fader")
    std::string typeName;         // the C++ type, for messages
    const void* key = nullptr;    // identifies the type: one slot per key
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
    std::vector<SharedField> fields;
    const SharedField* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class Registry {
public:
    static Registry& get();
    const TypeInfo* find(std::string_view name);
    const TypeInfo& require(std::string_view name);  // programmer error when missing
    std::vector<const TypeInfo*> all();
    TypeInfo& add(TypeInfo t);

    const SharedInfo& addShared(SharedInfo s);
    const SharedInfo* findShared(std::string_view name) const;
    const SharedInfo& requireShared(std::string_view name) const;  // programmer error when missing
    std::vector<const SharedInfo*> allShared() const;

private:
    void link();
    // Looked up by string_view without building a string: behaviours ask for types by name at run time.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> types_;
    std::vector<std::unique_ptr<TypeInfo>> storage_;
    std::vector<std::unique_ptr<SharedInfo>> shared_;
    bool linked_ = false;
};

// Runs an operation by name on every component of the object that has it; none is no error.
// Returns how many ran.
int sendMessage(Object* target, std::string_view op, const Value& arg = {});
// Runs one binding; `self` stands in for an unset target.
void invokeBinding(const Binding& b, Object* self);
// Reads a field or property as a value / as text; false when the component has no such field.
bool readField(Component& c, std::string_view field, Value& out);
std::string fieldText(Component& c, const FieldInfo& f);

// [SECTION] registration machinery -----------------------------------------------------------------
namespace reg {

template <class T> struct FieldTraits;  // kind of a member type
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::Text; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<Rect> { static constexpr FieldKind kind = FieldKind::Rect; };
template <> struct FieldTraits<ObjectRef> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct FieldTraits<Binding> { static constexpr FieldKind kind = FieldKind::Binding; };
template <> struct FieldTraits<LayerMask> { static constexpr FieldKind kind = FieldKind::Mask; };
template <class C> struct FieldTraits<Ref<C>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static std::string refType() { return C::kTypeName; }
};
template <class A> struct FieldTraits<AssetRef<A>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string refType() { return A::kKind; }
};
template <class E> struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
};

template <class T> std::string refTypeOf() {
    if constexpr (requires { FieldTraits<T>::refType(); }) return FieldTraits<T>::refType();
    else return {};
}

template <class T> struct MemberOf;
template <class C, class M> struct MemberOf<M C::*> { using Class = C; using Type = M; };

template <auto M> void* accessMember(Component* c) {
    using C = typename MemberOf<decltype(M)>::Class;
    return &(static_cast<C*>(c)->*M);
}

template <auto M> FieldInfo field(std::string name) {
    using Mt = typename MemberOf<decltype(M)>::Type;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldTraits<Mt>::kind;
    f.access = &accessMember<M>;
    if constexpr (FieldTraits<Mt>::kind == FieldKind::List) {
        using E = typename Mt::value_type;
        f.elem = FieldTraits<E>::kind;
        f.refType = refTypeOf<E>();
        f.listSize = [](void* v) { return static_cast<Mt*>(v)->size(); };
        f.listResize = [](void* v, size_t n) { static_cast<Mt*>(v)->resize(n); };
        f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<Mt*>(v))[i]; };
    } else {
        f.refType = refTypeOf<Mt>();
    }
    return f;
}

inline FieldInfo required(FieldInfo f) {
    f.required = true;
    return f;
}

template <class R> Value toValue(const R& r) {
    if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, int> || std::is_same_v<R, float> ||
                  std::is_same_v<R, Vec3>)
        return Value::of(r);
    else if constexpr (std::is_same_v<R, double>) return Value::of(float(r));
    else if constexpr (std::is_same_v<R, std::string>) return Value::of(r);
    else if constexpr (std::is_same_v<R, Object*>) return Value::of(r);
    else static_assert(sizeof(R) == 0, "NR_PROP: unsupported property type");
}

// Read-only computed property from a const member function.
template <auto F> FieldInfo prop(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = true;
    f.getter = [](Component& c) -> Value {
        using C = typename MemberOf<decltype(F)>::Class;
        return toValue((static_cast<C&>(c).*F)());
    };
    return f;
}

template <class A> constexpr Value::Kind argKind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return Value::Kind::Bool;
    else if constexpr (std::is_same_v<D, int>) return Value::Kind::Int;
    else if constexpr (std::is_same_v<D, float>) return Value::Kind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return Value::Kind::Text;
    else if constexpr (std::is_same_v<D, Vec3>) return Value::Kind::Vector;
    else if constexpr (std::is_same_v<D, Object*>) return Value::Kind::Object;
    else static_assert(sizeof(A) == 0, "NR_OP: operations take none or one of bool, int, float, text, vector, object");
}

template <class A> decltype(auto) fromValue(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return v.isNumber() ? v.b : false;
    else if constexpr (std::is_same_v<D, int>) return v.kind == Value::Kind::Float ? int(v.f) : v.i;
    else if constexpr (std::is_same_v<D, float>) return v.kind == Value::Kind::Int || v.kind == Value::Kind::Bool ? float(v.i) : v.f;
    else if constexpr (std::is_same_v<D, std::string>) return v.kind == Value::Kind::Text ? v.s : v.toText();
    else if constexpr (std::is_same_v<D, Vec3>) return v.v;
    else if constexpr (std::is_same_v<D, Object*>) return v.obj;
}

void startNamedSequence(Component& c, const std::string& name, Sequence&& s);

template <class Sig> struct OpSig;
template <class C, class R> struct OpSig<R (C::*)()> { using Class = C; using Ret = R; using Arg = void; };
template <class C, class R, class A> struct OpSig<R (C::*)(A)> { using Class = C; using Ret = R; using Arg = A; };

template <auto F> OpInfo op(std::string name) {
    using S = OpSig<decltype(F)>;
    using C = typename S::Class;
    using R = typename S::Ret;
    using A = typename S::Arg;
    OpInfo o;
    o.name = std::move(name);
    o.isSequence = std::is_same_v<R, Sequence>;
    if constexpr (!std::is_void_v<A>) o.arg = argKind<A>();
    o.invoke = [](Component& c, const OpInfo& info, const Value& v) {
        C& self = static_cast<C&>(c);
        if constexpr (std::is_same_v<R, Sequence>) {
            if constexpr (std::is_void_v<A>) startNamedSequence(c, info.name, (self.*F)());
            else startNamedSequence(c, info.name, (self.*F)(fromValue<A>(v)));
        } else {
            if constexpr (std::is_void_v<A>) (self.*F)();
            else (self.*F)(fromValue<A>(v));
        }
    };
    return o;
}

struct Entry {
    enum class What { Field, Op } what;
    FieldInfo field;
    OpInfo op;
    Entry(FieldInfo f) : what(What::Field), field(std::move(f)) {}
    Entry(OpInfo o) : what(What::Op), op(std::move(o)) {}
};

// Which hooks a behaviour type overrides, so the frame only calls those (B is Behaviour, made a
// template parameter so this header need not see its definition).
template <class T, class B>
uint32_t hookBits() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (B::*)()>) bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (B::*)()>) bits |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (B::*)()>) bits |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (B::*)()>) bits |= kHookGui;
    return bits;
}

TypeInfo& addType(TypeInfo t, std::vector<Entry> entries);

template <class T, class B = Behaviour>
const TypeInfo& registerType(const char* base, std::vector<Entry> entries, bool baseOnly = false) {
    TypeInfo t;
    t.name = T::kTypeName;
    t.baseName = base ? base : "";
    if constexpr (!std::is_abstract_v<T>)
        if (!baseOnly) t.create = []() -> Component* { return new T(); };
    if constexpr (std::is_base_of_v<B, T>) {
        t.isBehaviour = true;
        t.hooks = hookBits<T, B>();
    }
    return addType(std::move(t), std::move(entries));
}

// Families.
template <class Row> inline const char rowKey = 0;

}  // namespace reg

// One row of a family table: the name scene data uses, the constants that make the kind, and the
// fields and operations the kind shows beyond those of the family's class.
template <class Row> struct FamilyKind {
    const char* name;
    Row row;
    std::vector<reg::Entry> entries = {};
};

namespace reg {

// Every row of one row type, in static storage whose elements never move (a deque only appends):
// a kind points at its row for the process's life, and the rows are freed at exit with the rest,
// so a leak checker sees nothing held.
template <class Row> std::deque<Row>& familyRows() {
    static std::deque<Row> rows;
    return rows;
}

template <class Base, class Row, class B = Behaviour>
bool registerFamily(std::vector<FamilyKind<Row>> kinds) {
    static_assert(!std::is_abstract_v<Base>, "NR_FAMILY: the family's class is made for every kind; it cannot be abstract");
    for (auto& k : kinds) {
        TypeInfo t;
        t.name = k.name;
        t.baseName = Base::kTypeName;
        t.create = []() -> Component* { return new Base(); };
        if constexpr (std::is_base_of_v<B, Base>) {
            t.isBehaviour = true;
            t.hooks = hookBits<Base, B>();
        }
        t.row = &familyRows<Row>().emplace_back(std::move(k.row));
        t.rowType = &rowKey<Row>;
        addType(std::move(t), std::move(k.entries));
    }
    return true;
}

// Shared slots.
template <class T> inline const char sharedKey = 0;

template <auto M> SharedField sharedField(std::string name) {
    SharedField f;
    f.name = std::move(name);
    f.read = [](const void* p) -> Value {
        using C = typename MemberOf<decltype(M)>::Class;
        return toValue(static_cast<const C*>(p)->*M);
    };
    return f;
}

template <class T> const SharedInfo& registerShared(const char* name, std::vector<SharedField> fields) {
    SharedInfo s;
    s.name = name;
    s.typeName = T::kSharedTypeName;
    s.key = &sharedKey<T>;
    s.create = []() -> void* { return new T(); };
    s.destroy = [](void* p) { delete static_cast<T*>(p); };
    s.fields = std::move(fields);
    return Registry::get().addShared(std::move(s));
}

}  // namespace reg

// A struct of shared state: NR_SHARED(ScreenFade, "fader") in its body, and in its .cpp
// NR_REGISTER_SHARED(ScreenFade, NR_SHARED_FIELD(alpha), ...). Reach it with engine().shared<T>().
#define NR_SHARED(T, NAME)                                                                   \
public:                                                                                     \
    static constexpr const char* kSharedTypeName = #T;                                      \
    static constexpr const char* kSharedName = NAME;                                        \
    static const ::nr::SharedInfo& sharedInfo() {                                           \
        static const ::nr::SharedInfo& s = ::nr::Registry::get().requireShared(NAME);          \
        return s;                                                                           \
    }
#define NR_SHARED_FIELD(m) ::nr::reg::sharedField<&Self::m>(#m)
#define NR_REGISTER_SHARED(T, ...)                                                                  \
    namespace {                                                                                     \
    [[maybe_unused]] const ::nr::SharedInfo& NR_REG_CAT(nr_shared_, T) =                            \
        ::nr::reg::registerShared<T>(T::kSharedName, [] {                                           \
            using Self [[maybe_unused]] = T;                                                        \
            return std::vector<::nr::SharedField>{__VA_ARGS__};                                     \
        }());                                                                                       \
    }

#define NR_TYPE(T)                                                                          \
public:                                                                                     \
    using NrSelf = T;                                                                       \
    static constexpr const char* kTypeName = #T;                                            \
    static const ::nr::TypeInfo& staticType() {                                             \
        static const ::nr::TypeInfo& t = ::nr::Registry::get().require(#T);                  \
        return t;                                                                           \
    }                                                                                       \
                                                                                            \
private:

#define NR_FIELD(m) ::nr::reg::field<&Self::m>(#m)
// A reference the behaviour's steps use without checking: the linter reports it when unset.
#define NR_REQUIRED(m) ::nr::reg::required(::nr::reg::field<&Self::m>(#m))
#define NR_FIELD_AS(m, name) ::nr::reg::field<&Self::m>(name)
#define NR_PROP(name, getter) ::nr::reg::prop<&Self::getter>(name)
#define NR_OP(f) ::nr::reg::op<&Self::f>(#f)
#define NR_OP_AS(f, name) ::nr::reg::op<&Self::f>(name)

// A base class that scene data cannot attach by itself (only its kinds).
#define NR_REGISTER_BASE(T, BASE, ...)                                                              \
    namespace {                                                                                     \
    [[maybe_unused]] const ::nr::TypeInfo& NR_REG_CAT(nr_registered_, T) =                          \
        ::nr::reg::registerType<T>(BASE, [] {                                                       \
            using Self [[maybe_unused]] = T;                                                        \
            return std::vector<::nr::reg::Entry>{__VA_ARGS__};                                      \
        }(), true);                                                                                 \
    }

// A family: one class and one table of rows, registered in one place. Each row becomes a type
// scene data can name; its instances are the family's class, which reads its row with
// familyRow<Row>(). Rows may add fields and operations of the class (NR_FIELD, NR_OP as usual):
//
//   NR_REGISTER_BASE(LoadingScene, "GameBehaviour")
//   NR_FAMILY(LoadingScene, LoadingStep,
//       {"Load1", {1, 0, 0, "Level1", true}},
//       {"Up", {15, 0.5f, 0, "MainMenu", true}, {NR_OP(skip)}})
#define NR_FAMILY(BASE, ROW, ...)                                                                   \
    namespace {                                                                                     \
    [[maybe_unused]] const bool NR_REG_CAT(nr_family_, __LINE__) =                                  \
        ::nr::reg::registerFamily<BASE, ROW>([] {                                                   \
            using Self [[maybe_unused]] = BASE;                                                     \
            return std::vector<::nr::FamilyKind<ROW>>{__VA_ARGS__};                                 \
        }());                                                                                       \
    }

#define NR_REG_CAT2(a, b) a##b
#define NR_REG_CAT(a, b) NR_REG_CAT2(a, b)
// NR_REGISTER(Type, "BaseType", entries...)
#define NR_REGISTER(T, BASE, ...)                                                                   \
    namespace {                                                                                     \
    [[maybe_unused]] const ::nr::TypeInfo& NR_REG_CAT(nr_registered_, T) =                          \
        ::nr::reg::registerType<T>(BASE, [] {                                                       \
            using Self [[maybe_unused]] = T;                                                        \
            return std::vector<::nr::reg::Entry>{__VA_ARGS__};                                      \
        }());                                                                                       \
    }

}  // namespace nr
