#pragma once
// A small "{}" formatter (this toolchain's standard library has no <format>). Each "{}" takes the
// next argument through operator<<; "{{" and "}}" are literal braces. Floats print the shortest
// text that reads back the same value.
#include <sstream>
#include <string>
#include <string_view>

namespace nr {

namespace fmtdetail {
void appendFloat(std::string& out, double v);
template <class T> void appendOne(std::string& out, const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        appendFloat(out, double(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(v);
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else {
        std::ostringstream o;
        o << v;
        out += o.str();
    }
}
inline void formatInto(std::string& out, std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) {
        if ((f[i] == '{' || f[i] == '}') && i + 1 < f.size() && f[i + 1] == f[i]) ++i;
        out += f[i];
    }
}
template <class A, class... R> void formatInto(std::string& out, std::string_view f, const A& a, const R&... rest) {
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '{' && i + 1 < f.size() && f[i + 1] == '{') { out += '{'; ++i; continue; }
        if (f[i] == '}' && i + 1 < f.size() && f[i + 1] == '}') { out += '}'; ++i; continue; }
        if (f[i] == '{') {
            size_t close = f.find('}', i);
            if (close == std::string_view::npos) break;
            appendOne(out, a);
            formatInto(out, f.substr(close + 1), rest...);
            return;
        }
        out += f[i];
    }
}
}  // namespace fmtdetail

// Joins its arguments' text: concat("file is ", n, " bytes").
template <class... A> std::string concat(const A&... a) {
    std::string out;
    (fmtdetail::appendOne(out, a), ...);
    return out;
}

template <class... A> std::string format(std::string_view f, const A&... a) {
    std::string out;
    out.reserve(f.size() + 16 * sizeof...(A));
    fmtdetail::formatInto(out, f, a...);
    return out;
}

}  // namespace nr
