#pragma once
// The scenario script reader on its own: text into lines of words, with every line that cannot
// be read named. It needs no game, so tools and the fuzz target can read a script without one.
#include <cstddef>
#include <string>
#include <vector>

namespace nr {

struct ScriptLine {
    int number;                      // 1-based, as the file shows it
    std::vector<std::string> words;  // the command's name first; never empty
};

struct ScriptText {
    std::vector<ScriptLine> lines;
    std::vector<std::string> errors;  // "LABEL:N: what is wrong", one a line that cannot be read
    bool ok() const { return errors.empty(); }
};

inline constexpr size_t kMaxScriptBytes = 4u << 20;
inline constexpr size_t kMaxScriptLineWords = 64;

// Words are split at blanks; "quoted text" is one word (\" and \\ inside it); # starts a comment.
// A script larger than kMaxScriptBytes is refused whole.
ScriptText readScript(const std::string& text, const std::string& label);

}  // namespace nr
