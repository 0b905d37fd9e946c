/*
 * Compares the exact text that a level's JSON is laid out as, then parses that text back to show
 * that it holds the same data.
 */
#include "leveltools/LevelFileText.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

TEST(LevelFileTextTest, ShortPartsStayOnALineAndALongPathFillsItsLines)
{
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(R"({"aim": [0.0, -6.0], "gate": {"at": [1.5, 4], "hits": 2}})");
    for (int i = 0; i < 12; ++i)
        level["hint"]["path"].push_back({ i * 0.25, -5.5 });
    EXPECT_EQ(LevelFileText(level),
        "{\n"
        "  \"aim\": [0, -6],\n"
        "  \"gate\": { \"at\": [1.5, 4], \"hits\": 2 },\n"
        "  \"hint\": {\n"
        "    \"path\": [\n"
        "      [0, -5.5], [0.25, -5.5], [0.5, -5.5], [0.75, -5.5], [1, -5.5], [1.25, -5.5], [1.5, -5.5], [1.75, -5.5],\n"
        "      [2, -5.5], [2.25, -5.5], [2.5, -5.5], [2.75, -5.5]\n"
        "    ]\n"
        "  }\n"
        "}\n");
    // Whole numbers lose their ".0" in the text (-6.0 becomes -6), yet the two sides match, as the
    // library compares an integer and a float by value.
    EXPECT_EQ(nlohmann::ordered_json::parse(LevelFileText(level)), nlohmann::ordered_json::parse(level.dump()));
}

}
}
