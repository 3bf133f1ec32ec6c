#pragma once
// Text for the GUI: a TrueType face (regular and bold) baked into one glyph atlas that covers
// Latin, Latin-1 and Cyrillic, and a layout that understands the GUI's rich-text markup:
// <b>..</b>, <i>..</i>, <color=#RRGGBB[AA]>..</color> or a colour name, <size=N>..</size>.
// A tag that is not one of these is drawn as the literal characters, as the GUI always did.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace nr::gfx {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
    float size = 14;  // pixel height of a line's em
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool richText = true;
    bool bold = false;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down
    float s0, t0, s1, t1;  // atlas coordinates
    Color color;
    float skew = 0;  // the top edge shifts right by this many pixels (italic)
};

// One run of text with a single style, after markup is taken apart.
struct TextRun {
    std::u32string text;
    bool bold = false, italic = false;
    Color color;
    float size = 14;
};
std::vector<TextRun> parseRichText(std::string_view utf8, const TextStyle& base);
std::u32string decodeUtf8(std::string_view utf8);  // bad bytes read as U+FFFD

class Font {
public:
    // The first face file that exists and holds Cyrillic, from the data folder's fonts/ and then
    // the system's font folders. Empty when there is none.
    static std::string findFontFile(bool bold, const std::string& dataDir);
    static std::unique_ptr<Font> load(const std::string& regularPath, const std::string& boldPath, std::string* error);
    ~Font();

    int atlasSize() const { return atlasSize_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }  // one byte of coverage a pixel
    bool hasGlyph(char32_t cp, bool bold = false) const;

    // Lays out `text` in `rect` (pixels, top-left origin); appends one quad a visible glyph.
    void layout(std::string_view text, const TextStyle& style, Rect rect, std::vector<GlyphQuad>& out) const;
    Vec2 measure(std::string_view text, const TextStyle& style, float wrapWidth = 0) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int atlasSize_ = 1024;
    std::vector<std::uint8_t> atlas_;
    Font();
};

}  // namespace nr::gfx
