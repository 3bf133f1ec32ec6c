/*
 * Splits a script into words in one pass, line by line. A faulty line is left out and noted as an
 * error while reading goes on, so one call can report several; only an oversized text stops it at
 * once.
 */
#include "app/ScriptReader.h"

namespace nr {

ScriptText readScript(const std::string& text, const std::string& label) {
    ScriptText out;
    if (text.size() > kMaxScriptBytes) {
        out.errors.push_back(label + ": the script is larger than 4 MiB");
        return out;
    }
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        const std::string_view raw(text.data() + pos, eol - pos);
        pos = eol + 1;
        // Counted before any line is skipped, so blank and faulty lines still use up a number.
        ++n;
        ScriptLine l{n, {}};
        std::string cur;
        // inWord is separate from cur so that "" still yields a word, an empty one.
        bool quoted = false, inWord = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (quoted) {
                if (c == '"') quoted = false;
                else if (c == '\\' && i + 1 < raw.size()) cur += raw[++i];
                else cur += c;
                continue;
            }
            if (c == '#') break;
            // Quotes do not split words: a"b c"d gives the single word ab cd.
            if (c == '"') { quoted = true; inWord = true; continue; }
            if (c == ' ' || c == '\t' || c == '\r') {
                if (inWord) { l.words.push_back(std::move(cur)); cur.clear(); inWord = false; }
                continue;
            }
            cur += c;
            inWord = true;
        }
        if (quoted) {
            out.errors.push_back(label + ":" + std::to_string(n) + ": a quoted text is not closed");
            continue;
        }
        // The last word may have no blank after it to push it.
        if (inWord) l.words.push_back(std::move(cur));
        if (l.words.size() > kMaxScriptLineWords) {
            out.errors.push_back(label + ":" + std::to_string(n) + ": too many words on one line");
            continue;
        }
        if (!l.words.empty()) out.lines.push_back(std::move(l));
    }
    return out;
}

}  // namespace nr
