/*
 * Bakes two font faces into one atlas and turns marked-up text into textured quads. load() packs a
 * fixed set of characters at one size and records each glyph's box and advance. layout() has
 * parseRichText() split the text into runs of one style, breaks the characters into lines and
 * places a quad for each visible glyph, scaled from the baked size. measure() goes through
 * layout(), so the two agree on wrapping. Characters outside the baked set show a substitute
 * glyph.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

// The rectangle packer first, so that the glyph packer uses it rather than its own stand-in.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace nr::gfx {

// [SECTION] UTF-8 and markup ------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view s) {
    // Each character uses at least one byte, so the byte count is room enough. Worked example: C3
    // A9 has length 2, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9, the letter é.
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length; 0 marks a byte that cannot start a character,
        // such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only one byte is skipped, so decoding picks up again at the very next one: C3 41 gives
        // U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

// Accepts the listed names in lower case, #rrggbb and #rrggbbaa, and writes `out` only on success.
// #ff8000 gives 255, 128, 0 and the default alpha 255, about (1, 0.5, 0, 1).
bool parseColor(std::u32string_view v, Color& out) {
    static const struct { const char* name; Color c; } kNames[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}}, {"yellow", {1, 1, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    };
    std::string s;
    for (char32_t c : v) {
        if (c > 0x7F) return false;
        s.push_back(static_cast<char>(c));
    }
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
        unsigned vals[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
            unsigned x = 0;
            for (int d = 0; d < 2; ++d) {
                char ch = s[1 + k * 2 + d];
                int h = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (h < 0) return false;
                x = x * 16 + h;
            }
            vals[k] = x;
        }
        out = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
        return true;
    }
    for (const auto& n : kNames)
        if (s == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

}  // namespace

// Bold and italic are counted and colours and sizes stacked, so nested tags undo in the right
// order. The base style sits at the bottom, where no closing tag can remove it. Tags that are
// unknown, malformed or have nothing to close stay in the text as written.
std::vector<TextRun> parseRichText(std::string_view utf8, const TextStyle& base) {
    std::u32string t = decodeUtf8(utf8);
    std::vector<TextRun> runs;
    int bold = base.bold ? 1 : 0, italic = 0;
    std::vector<Color> colors{base.color};
    std::vector<float> sizes{base.size};
    // Starts a run only when a character arrives in a style other than the last run's, so tags
    // around nothing leave no empty run.
    auto current = [&] {
        if (runs.empty() || runs.back().bold != (bold > 0) || runs.back().italic != (italic > 0) ||
            !(runs.back().color == colors.back()) || runs.back().size != sizes.back())
            runs.push_back({U"", bold > 0, italic > 0, colors.back(), sizes.back()});
        return &runs.back();
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (base.richText && t[i] == U'<') {
            size_t close = t.find(U'>', i);
            if (close != std::u32string::npos) {
                std::u32string_view tag(t.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag == U"b") ++bold;
                else if (tag == U"/b" && bold > (base.bold ? 1 : 0)) --bold;
                else if (tag == U"i") ++italic;
                else if (tag == U"/i" && italic > 0) --italic;
                else if (tag.substr(0, 6) == U"color=") {
                    Color c;
                    if (parseColor(tag.substr(6), c)) colors.push_back(c);
                    else known = false;
                } else if (tag == U"/color" && colors.size() > 1) colors.pop_back();
                else if (tag.substr(0, 5) == U"size=") {
                    float v = 0;
                    bool digits = tag.size() > 5;
                    for (char32_t c : tag.substr(5)) {
                        if (c < U'0' || c > U'9') { digits = false; break; }
                        v = v * 10 + float(c - U'0');
                    }
                    // Whole sizes from 1 to 512 are taken: 12.5 has already failed at the dot, and
                    // 0 fails here.
                    if (digits && v > 0 && v <= 512) sizes.push_back(v);
                    else known = false;
                } else if (tag == U"/size" && sizes.size() > 1) sizes.pop_back();
                else known = false;
                // When the tag is not known, only its '<' is added as text and scanning goes on
                // right after it, so a real tag before the same '>' is still found.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        current()->text.push_back(t[i]);
    }
    return runs;
}

// [SECTION] Font --------------------------------------------------------------------------------

namespace {

// Pixel height the glyphs are baked at. layout() scales by size / 32, so 16-pixel text uses a
// factor of 0.5.
constexpr float kBakeSize = 32.0f;
// `count` is a length, not an end: {0x20, 0x5F} runs from 0x20 to 0x7E.
struct Range { int first, count; };
constexpr Range kRanges[] = {
    {0x20, 0x5F},     // Basic Latin
    {0xA0, 0x60},     // Latin-1
    {0x400, 0x60},    // Cyrillic
    {0x2010, 0x2B},   // dashes, quotes, bullet, ellipsis, angle quotes
    {0x2190, 4},      // arrows
    {0x25A0, 0x30},   // squares, triangles, circles (the recording dot)
    {0x2116, 1},      // numero sign
    {0xFFFD, 1},      // replacement character
};

bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), {});
    return !out.empty() && out.size() < (64u << 20);
}

// Samples one capital (U+0416) and one small letter (U+044F); glyph index 0 means the font lacks
// the character.
bool holdsCyrillic(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readAll(path, bytes)) return false;
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return false;
    return stbtt_FindGlyphIndex(&info, 0x416) != 0 && stbtt_FindGlyphIndex(&info, 0x44F) != 0;
}

}  // namespace

struct Font::Impl {
    struct Face {
        // `info` points into these bytes, so they must not change or move while the face is in
        // use.
        std::vector<unsigned char> file;
        stbtt_fontinfo info{};
        std::unordered_map<char32_t, stbtt_packedchar> glyphs;
        float ascent = 0, lineHeight = 0;  // at kBakeSize
    };
    Face faces[2];

    // Falls back to U+FFFD, then to '?', and gives null if the face has neither, so callers must
    // test the result.
    const stbtt_packedchar* glyph(char32_t cp, bool bold) const {
        const Face& f = faces[bold ? 1 : 0];
        auto it = f.glyphs.find(cp);
        if (it == f.glyphs.end()) it = f.glyphs.find(0xFFFD);
        if (it == f.glyphs.end()) it = f.glyphs.find(U'?');
        return it == f.glyphs.end() ? nullptr : &it->second;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::string Font::findFontFile(bool bold, const std::string& dataDir) {
    static const char* kRegular[] = {"DejaVuSans.ttf", "LiberationSans-Regular.ttf", "NotoSans-Regular.ttf", "FreeSans.ttf"};
    static const char* kBold[] = {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf", "NotoSans-Bold.ttf", "FreeSansBold.ttf"};
    std::vector<std::string> dirs;
    if (!dataDir.empty()) dirs.push_back(dataDir + "/fonts");
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
                          "/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/freefont"})
        dirs.push_back(d);
    namespace fs = std::filesystem;
    std::error_code ec;
    // The name counts more than the folder: DejaVuSans in a system folder is taken before
    // LiberationSans in the data folder. Fonts without Cyrillic are passed over.
    for (const char* name : bold ? kBold : kRegular)
        for (const std::string& d : dirs) {
            std::string p = d + "/" + name;
            if (fs::is_regular_file(p, ec) && holdsCyrillic(p)) return p;
        }
    // Other layouts of the system font folders: look deeper, by the same names.
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, ec)) continue;
        // Here the order in which the folders are walked decides, not the order of the names. An
        // error ends the walk of that root instead of throwing.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            for (const char* name : bold ? kBold : kRegular)
                if (it->path().filename() == name && holdsCyrillic(it->path().string())) return it->path().string();
    }
    return {};
}

// Returns null when a font cannot be read. A full atlas also sets `error` but still returns a
// font, so test the pointer and not the text. With an empty bold path the regular file is baked
// twice, and bold text has regular shapes.
std::unique_ptr<Font> Font::load(const std::string& regularPath, const std::string& boldPath, std::string* error) {
    std::unique_ptr<Font> font(new Font());
    font->atlas_.assign(static_cast<size_t>(font->atlasSize_) * font->atlasSize_, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, font->atlas_.data(), font->atlasSize_, font->atlasSize_, 0, 1, nullptr)) {
        if (error) *error = "cannot start the glyph atlas";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    const std::string paths[2] = {regularPath, boldPath.empty() ? regularPath : boldPath};
    for (int i = 0; i < 2; ++i) {
        Impl::Face& face = font->impl_->faces[i];
        int offset = -1;
        if (!readAll(paths[i], face.file) || (offset = stbtt_GetFontOffsetForIndex(face.file.data(), 0)) < 0 ||
            !stbtt_InitFont(&face.info, face.file.data(), offset)) {
            // The packer holds memory of its own that only this call frees, so the early return
            // needs it too.
            stbtt_PackEnd(&pc);
            if (error) *error = "cannot read the font " + paths[i];
            return nullptr;
        }
        int asc, desc, gap;
        stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
        // Makes ascent to descent span 32 pixels. `desc` is negative: with asc 1900, desc -500 and
        // gap 0 the scale is 32 / 2400, the ascent 25.3 and the line height 32.
        float scale = stbtt_ScaleForPixelHeight(&face.info, kBakeSize);
        face.ascent = asc * scale;
        face.lineHeight = (asc - desc + gap) * scale;
        for (const Range& r : kRanges) {
            // Starts zeroed, so a character that finds no room keeps an empty box and layout()
            // draws nothing for it.
            std::vector<stbtt_packedchar> chars(r.count);
            stbtt_pack_range range{};
            range.font_size = kBakeSize;
            range.first_unicode_codepoint_in_range = r.first;
            range.num_chars = r.count;
            range.chardata_for_range = chars.data();
            if (!stbtt_PackFontRanges(&pc, face.file.data(), 0, &range, 1) && error && error->empty())
                *error = "the glyph atlas is full; some letters will not show";  // reported, not fatal
            for (int k = 0; k < r.count; ++k) {
                char32_t cp = static_cast<char32_t>(r.first + k);
                // Leaving out characters the font lacks is what lets glyph() substitute for them.
                // The space is kept regardless, as layout() needs its advance.
                if (stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)) == 0 && cp != U' ') continue;
                face.glyphs[cp] = chars[k];
            }
        }
    }
    stbtt_PackEnd(&pc);
    return font;
}

bool Font::hasGlyph(char32_t cp, bool bold) const { return impl_->faces[bold ? 1 : 0].glyphs.count(cp) > 0; }

namespace {
struct Item {
    char32_t cp;
    const TextRun* run;
    float advance;
};
}  // namespace

// Appends to `out` without clearing it. Characters become items with advances, items become lines,
// and lines become quads, with y growing downwards. Text too big for the rect is not clipped.
void Font::layout(std::string_view text, const TextStyle& style, Rect rect, std::vector<GlyphQuad>& out) const {
    // The items keep pointers into `runs`, so it must not change after this.
    std::vector<TextRun> runs = parseRichText(text, style);
    std::vector<Item> items;
    for (const TextRun& r : runs)
        for (char32_t cp : r.text) {
            float adv = 0;
            if (cp != U'\n')
                if (const stbtt_packedchar* g = impl_->glyph(cp, r.bold)) adv = g->xadvance * r.size / kBakeSize;
            items.push_back({cp, &r, adv});
        }
    struct Line { size_t begin, end; float width, height, ascent; };
    std::vector<Line> lines;
    const float wrapW = style.wordWrap && rect.w > 0 ? rect.w : 1e30f;
    size_t start = 0, lastSpace = SIZE_MAX;
    float x = 0;
    // Closes the line from `begin` up to but not including `end`. Its largest ascent and line
    // height count, so runs of mixed sizes share one baseline.
    auto finish = [&](size_t begin, size_t end) {
        Line l{begin, end, 0, 0, 0};
        for (size_t i = begin; i < end; ++i) {
            l.width += items[i].advance;
            const Impl::Face& f = impl_->faces[items[i].run->bold ? 1 : 0];
            float s = items[i].run->size / kBakeSize;
            l.height = std::max(l.height, f.lineHeight * s);
            l.ascent = std::max(l.ascent, f.ascent * s);
        }
        // Trailing spaces do not count towards the width that alignment centres.
        for (size_t i = end; i > begin && items[i - 1].cp == U' '; --i) l.width -= items[i - 1].advance;
        // A line without characters takes the base style's height, which keeps blank lines open.
        if (l.height == 0) {
            const Impl::Face& f = impl_->faces[style.bold ? 1 : 0];
            l.height = f.lineHeight * style.size / kBakeSize;
            l.ascent = f.ascent * style.size / kBakeSize;
        }
        lines.push_back(l);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].cp == U'\n') {
            finish(start, i);
            start = i + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            continue;
        }
        // `i > start` lets a line take its first character however narrow the rect is. A space
        // never forces a break, as trailing spaces are not counted in the width.
        if (x + items[i].advance > wrapW && items[i].cp != U' ' && i > start) {
            // Breaks at the last space, which is dropped, or in mid-word if there is none. With
            // 10-pixel characters and a width of 50, "one two" overflows at the 'w': the line ends
            // before the space at index 3, and the next starts at 4 with x = 10 for the 't'.
            size_t breakAt = (lastSpace != SIZE_MAX && lastSpace > start) ? lastSpace : i;
            finish(start, breakAt);
            start = breakAt == i ? i : breakAt + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            for (size_t k = start; k < i; ++k) x += items[k].advance;
        }
        if (items[i].cp == U' ') lastSpace = i;
        x += items[i].advance;
    }
    // Closes the last line, which no newline ends; empty text also gets its single line here.
    finish(start, items.size());

    float total = 0;
    for (const Line& l : lines) total += l.height;
    // The anchor's value counts three columns across, then three rows down: 4 gives column 1 and
    // row 1, the centre.
    int col = static_cast<int>(style.anchor) % 3, row = static_cast<int>(style.anchor) / 3;
    float y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.h - total) * 0.5f : rect.h - total);
    const float inv = 1.0f / atlasSize_;
    for (const Line& l : lines) {
        float lx = rect.x + (col == 0 ? 0 : col == 1 ? (rect.w - l.width) * 0.5f : rect.w - l.width);
        float baseline = y + l.ascent;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            const stbtt_packedchar* g = impl_->glyph(it.cp, it.run->bold);
            // Spaces and empty boxes give no quad but still move lx on.
            if (g && it.cp != U' ' && g->x1 > g->x0) {
                float s = it.run->size / kBakeSize;
                GlyphQuad q{lx + g->xoff * s, baseline + g->yoff * s, lx + g->xoff2 * s, baseline + g->yoff2 * s,
                            g->x0 * inv, g->y0 * inv, g->x1 * inv, g->y1 * inv, it.run->color, 0};
                if (it.run->italic) q.skew = (q.y1 - q.y0) * 0.2f;
                out.push_back(q);
            }
            lx += it.advance;
        }
        y += l.height;
    }
}

// Lays the text out from the origin, so the far edges of the quads are its size. Only visible
// glyphs count: trailing spaces and blank lines at the end add nothing, and text without a visible
// glyph measures 0 by 0. A wrapWidth of 0 or less turns wrapping off.
Vec2 Font::measure(std::string_view text, const TextStyle& style, float wrapWidth) const {
    std::vector<GlyphQuad> quads;
    TextStyle s = style;
    s.anchor = TextAnchor::UpperLeft;
    s.wordWrap = wrapWidth > 0;
    layout(text, s, {0, 0, wrapWidth, 0}, quads);
    Vec2 size{0, 0};
    for (const GlyphQuad& q : quads) size = {std::max(size.x, q.x1), std::max(size.y, q.y1)};
    return size;
}

}  // namespace nr::gfx
