/*
 * Reads a whole file into the caller's string or byte vector through one shared template. The file
 * must be regular and its reported size within the limit before it is opened; the bytes actually
 * read are then checked against the same limit. Once reading starts, a failure can leave partial
 * data in the output, so callers must go by the return value.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace nr {

namespace fs = std::filesystem;

template <class Buffer>
static bool readInto(const std::string& path, size_t maxBytes, Buffer& out, std::string& err) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        err = ec ? "cannot read the file: " + ec.message() : "not a file";
        return false;
    }
    auto size = fs::file_size(path, ec);
    if (ec) {
        err = "cannot read the file: " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        err = "the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " accepted";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    // Read no more than the limit even if the file grows (or lied about its size) meanwhile.
    out.resize(size_t(size));
    size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            // One byte past the limit is enough to prove the file too big: with a limit of 10 the
            // buffer stops at 11, and filling it ends the loop.
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, std::max<size_t>(out.size() * 2, 4096)));
        }
        size_t n = std::fread(out.data() + got, 1, out.size() - got, f);
        got += n;
        if (n == 0) break;
    }
    // A read of zero bytes means end of file or an error; ferror tells them apart and needs the
    // file still open.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    out.resize(got);
    if (failed) {
        err = "cannot read the file";
        return false;
    }
    if (got > maxBytes) {
        err = "the file holds more than the " + std::to_string(maxBytes) + " bytes accepted";
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& err) {
    return readInto(path, maxBytes, out, err);
}

bool readWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& err) {
    return readInto(path, maxBytes, out, err);
}

}  // namespace nr
