#pragma once
// Whole-file reads for the loaders. Every loader faces untrusted files, so each read names the
// largest file it accepts and says why a read failed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nr {

bool readWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& err);
bool readWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& err);

}  // namespace nr
