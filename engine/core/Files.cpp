#include "engine/core/Files.h"

#include <cstdio>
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
        err = "cannot open the file";
        return false;
    }
    out.resize(size_t(size));
    size_t got = size ? std::fread(out.data(), 1, out.size(), f) : 0;
    std::fclose(f);
    if (got != out.size()) {
        // The file shrank between the size and the read: take what is there.
        out.resize(got);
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
