/*
 * Converts a Value to and from text: parse tries fixed words, integer, float and three-part vector
 * in that order and keeps whatever is left as text.
 */
#include "engine/core/Value.h"

#include <charconv>
#include "engine/core/Format.h"

namespace nr {

std::string Value::toText() const {
    switch (kind) {
        case Kind::None: return "none";
        case Kind::Bool: return b ? "yes" : "no";
        case Kind::Int: return std::to_string(i);
        case Kind::Float: return nr::format("{}", f);
        case Kind::Text: return s;
        case Kind::Vector: return nr::format("{},{},{}", v.x, v.y, v.z);
        case Kind::Object: return obj ? "object" : "none";
    }
    return "";
}

static bool parseFloat(const std::string& t, float& out) {
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars rejects a leading plus, so "+5" fails the integer test in parse and becomes a
    // Float here.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

Value Value::parse(const std::string& t) {
    if (t == "yes" || t == "true" || t == "on") return of(true);
    if (t == "no" || t == "false" || t == "off") return of(false);
    int iv = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), iv);
    // The whole text must be consumed: "12" is an Int, while "12.5" stops at the dot and goes on
    // to the float test.
    if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) return of(iv);
    float fv = 0;
    if (parseFloat(t, fv)) return of(fv);
    size_t c1 = t.find(','), c2 = c1 == std::string::npos ? c1 : t.find(',', c1 + 1);
    // Needs exactly two commas; "1,,3" has them, but its empty middle part fails parseFloat and it
    // stays text.
    if (c2 != std::string::npos && t.find(',', c2 + 1) == std::string::npos) {
        Vec3 v;
        if (parseFloat(t.substr(0, c1), v.x) && parseFloat(t.substr(c1 + 1, c2 - c1 - 1), v.y) &&
            parseFloat(t.substr(c2 + 1), v.z))
            return of(v);
    }
    return of(t);
}

}  // namespace nr
