#pragma once
// A loosely typed value: the argument of an operation invoked by name (messages, bindings,
// scenario `call`/`send`) and the read-out of an inspector field.
#include <string>

#include "engine/core/Math.h"

namespace nr {

class Object;

struct Value {
    enum class Kind { None, Bool, Int, Float, Text, Vector, Object } kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec3 v;
    Object* obj = nullptr;

    Value() = default;
    static Value none() { return {}; }
    static Value of(bool x) { Value r; r.kind = Kind::Bool; r.b = x; r.i = x; r.f = x; return r; }
    static Value of(int x) { Value r; r.kind = Kind::Int; r.i = x; r.f = float(x); r.b = x != 0; return r; }
    static Value of(float x) { Value r; r.kind = Kind::Float; r.f = x; r.i = saturatedInt(x); r.b = x != 0; return r; }
    static Value of(std::string x) { Value r; r.kind = Kind::Text; r.s = std::move(x); return r; }
    static Value of(const char* x) { return of(std::string(x)); }
    static Value of(Vec3 x) { Value r; r.kind = Kind::Vector; r.v = x; return r; }
    static Value of(Object* o) { Value r; r.kind = Kind::Object; r.obj = o; return r; }

    // The integer nearest a float's whole part, held to the int range (NaN reads 0): a plain
    // conversion of 1e30 or NaN is undefined behaviour.
    static int saturatedInt(float x) {
        if (!(x == x)) return 0;
        if (x >= 2147483648.0f) return 2147483647;
        if (x <= -2147483648.0f) return -2147483647 - 1;
        return int(x);
    }

    bool isNone() const { return kind == Kind::None; }
    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float || kind == Kind::Bool; }
    std::string toText() const;
    // Parses a scenario/CLI argument: yes/no/true/false, integers, floats, "x,y,z" vectors, else text.
    static Value parse(const std::string& text);
};

}  // namespace nr
