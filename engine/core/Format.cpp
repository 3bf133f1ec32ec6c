#include "engine/core/Format.h"

#include <charconv>
#include <cmath>

namespace nr::fmtdetail {

void appendFloat(std::string& out, double v) {
    if (std::isnan(v)) { out += "nan"; return; }
    if (std::isinf(v)) { out += v < 0 ? "-inf" : "inf"; return; }
    char buf[64];
    // Shortest form for the float the value came from (most engine values are floats).
    float f = float(v);
    auto r = (double(f) == v) ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace nr::fmtdetail
