/*
 * Checks text handling from the markup string to placed glyph rectangles. The first tests call the
 * parser and the UTF-8 decoder directly and need no font. The later ones share one font, found on
 * the machine or in the data folder and baked once for the suite; they assert that it is there
 * before using it. Layout is judged by glyph counts, edges and comparisons between two texts, so
 * the checks do not depend on one font's exact metrics.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace nr::gfx {
namespace {

TEST(RichText, MarkupIsTakenApartIntoRuns) {
    TextStyle base;
    base.color = Color::white();
    // Expected runs as text and bold flag, in reading order. The nested case wants "xy" as a
    // single bold run: the inner close must not end the outer bold.
    struct Case { const char* text; std::vector<std::pair<std::u32string, bool>> runs; };
    const Case cases[] = {
        {"plain", {{U"plain", false}}},
        {"<b>Е - ДЕЙСТВИЕ</b>\n", {{U"Е - ДЕЙСТВИЕ", true}, {U"\n", false}}},
        {"a<b>b</b>c", {{U"a", false}, {U"b", true}, {U"c", false}}},
        {"<b><b>x</b>y</b>z", {{U"xy", true}, {U"z", false}}},
        {"</b>stray", {{U"</b>stray", false}}},           // a close without an open stays as text
        {"1 < 2 and <q>", {{U"1 < 2 and <q>", false}}},   // unknown tags stay as text
        {"<b>open", {{U"open", true}}},
    };
    for (const Case& c : cases) {
        auto runs = parseRichText(c.text, base);
        // Fatal because the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].second) << c.text << " run " << i;
        }
    }
}

TEST(RichText, ColourAndSizeTags) {
    TextStyle base;
    auto runs = parseRichText("<color=#ff000080>red</color><size=30>big</size><color=nope>x", base);
    ASSERT_EQ(runs.size(), 3u);
    // The last two hex digits are alpha: 0x80 is 128, so 128/255, about 0.5.
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(runs[1].size, 30);
    EXPECT_EQ(runs[2].text, U"<color=nope>x");
    TextStyle plain;
    plain.richText = false;
    EXPECT_EQ(parseRichText("<b>x</b>", plain)[0].text, U"<b>x</b>");
}

TEST(RichText, BadUtf8BecomesReplacementCharacters) {
    // The literal is split because "\xffb" would be read as one longer hex escape.
    EXPECT_EQ(decodeUtf8("a\xff" "b"), U"a\uFFFDb");
    // 0xD0 opens a two-byte sequence that has no second byte.
    EXPECT_EQ(decodeUtf8("\xd0"), U"\uFFFD");
    EXPECT_EQ(decodeUtf8("Ж\xe2\x80\xa6"), U"Ж…");
}

class FontFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string regular = Font::findFontFile(false, std::string(NR_SOURCE_DIR) + "/data");
        std::string bold = Font::findFontFile(true, std::string(NR_SOURCE_DIR) + "/data");
        // The suite takes over ownership here and TearDownTestSuite deletes the font. With no
        // regular font file, font_ stays null.
        if (!regular.empty()) font_ = Font::load(regular, bold, &loadError_).release();
    }
    static void TearDownTestSuite() { delete font_; }
    static Font* font_;
    static std::string loadError_;  // "the glyph atlas is full" when the ranges outgrow it
};
Font* FontFixture::font_ = nullptr;
std::string FontFixture::loadError_;

TEST_F(FontFixture, SystemFontWithCyrillicIsFoundAndBaked) {
    ASSERT_NE(font_, nullptr) << "no font with Cyrillic letters on this machine (fonts-dejavu-core)";
    EXPECT_EQ(loadError_, "");
    for (char32_t cp : {U'A', U'z', U'Е', U'Д', U'я', U'ё', U'№', U'…', U'●', U'›', U'«', U'▶', U'→'}) {
        EXPECT_TRUE(font_->hasGlyph(cp)) << static_cast<unsigned>(cp);
        EXPECT_TRUE(font_->hasGlyph(cp, true)) << static_cast<unsigned>(cp);
    }
    int lit = 0;
    // The comparison adds 1 for a value above 128 and 0 otherwise.
    for (auto b : font_->atlas()) lit += b > 128;
    EXPECT_GT(lit, 10000) << "the atlas holds glyph pixels";
}

TEST_F(FontFixture, LayoutWrapsAlignsAndEmboldens) {
    ASSERT_NE(font_, nullptr);
    TextStyle s;
    s.size = 20;
    std::vector<GlyphQuad> q;
    font_->layout("Инвентарь - клавиши 1 и 2", s, {10, 20, 1000, 100}, q);
    // 9 + 1 + 7 + 1 + 1 + 1 visible characters; the five spaces give no quads.
    ASSERT_EQ(q.size(), 20u) << "one quad a visible glyph, none for spaces";
    EXPECT_GE(q.front().x0, 10.0f);
    EXPECT_GE(q.front().y0, 20.0f);
    float oneLineBottom = 0;
    for (auto& g : q) oneLineBottom = std::max(oneLineBottom, g.y1);

    std::vector<GlyphQuad> wrapped;
    font_->layout("Инвентарь - клавиши 1 и 2", s, {10, 20, 120, 200}, wrapped);
    ASSERT_EQ(wrapped.size(), q.size());
    float bottom = 0, right = 0;
    for (auto& g : wrapped) bottom = std::max(bottom, g.y1), right = std::max(right, g.x1);
    // The margin equals the font size, so a slightly lower glyph on one line cannot pass.
    EXPECT_GT(bottom, oneLineBottom + 20) << "wrapping in 120 px makes more lines";
    EXPECT_LE(right, 10 + 120 + 1.0f);

    // Centred text sits in the middle of its rectangle.
    std::vector<GlyphQuad> centred;
    s.anchor = TextAnchor::MiddleCenter;
    font_->layout("OK", s, {0, 0, 200, 100}, centred);
    ASSERT_EQ(centred.size(), 2u);
    // From the left edge of "O" to the right edge of "K"; the middle of a 200 px box is 100.
    float mid = (centred.front().x0 + centred.back().x1) * 0.5f;
    EXPECT_NEAR(mid, 100, 3);

    TextStyle plain;
    plain.size = 20;
    EXPECT_GT(font_->measure("<b>ДЕЙСТВИЕ</b>", plain).x, font_->measure("ДЕЙСТВИЕ", plain).x) << "bold is wider";
    EXPECT_NEAR(font_->measure("<b>ДЕЙСТВИЕ</b>", plain).y, font_->measure("ДЕЙСТВИЕ", plain).y, 2);
    EXPECT_GT(font_->measure("a\nb", plain).y, font_->measure("ab", plain).y + 15) << "\\n breaks the line";
}

}  // namespace
}  // namespace nr::gfx
