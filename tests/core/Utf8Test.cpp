/*
 * Checks UTF-8 validation, repair, clipping and character counting on literal strings with known
 * answers, among them bytes that no valid text may hold.
 */
#include "core/Utf8.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

TEST(Utf8Test, TellsWellFormedTextAndMendsTheRest)
{
    struct Case {
        std::string text;
        bool wellFormed;
        std::string mended;
    };
    // Repair puts one U+FFFD (EF BF BD) in place of each bad byte, not one per broken sequence:
    // the two bytes of the cut-short tick give two marks, the three-byte surrogate gives three.
    const Case cases[] = {
        { "plain", true, "plain" },
        { "Привет ✓ 😀", true, "Привет ✓ 😀" },
        { "caf\xE9", false, "caf\xEF\xBF\xBD" },
        { "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD" },                                   // an overlong '/'
        { "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },                   // a surrogate
        { "\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },   // beyond U+10FFFF
        { "\xE2\x9C", false, "\xEF\xBF\xBD\xEF\xBF\xBD" },                                   // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8(c.text), c.wellFormed) << c.text;
        EXPECT_EQ(ValidUtf8(c.text), c.mended) << c.text;
        EXPECT_TRUE(IsUtf8(ValidUtf8(c.text)));
    }
}

TEST(Utf8Test, ClipsAndCountsWholeCharacters)
{
    EXPECT_EQ(CharacterCount("жёлтый"), 6u);
    // The limit counts characters, not bytes, and the dots come on top of it.
    EXPECT_EQ(ClippedUtf8("жёлтый", 3), "жёл...");
    EXPECT_EQ(ClippedUtf8("жёлтый", 6), "жёлтый");
    EXPECT_EQ(ClippedUtf8("", 0), "");
}

}
}
