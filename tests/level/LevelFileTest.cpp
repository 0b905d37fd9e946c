/*
 * Feeds level texts to the reader and compares the whole problem report, then plays levels to see
 * how their words and problems look on screen. The string helpers build a level that is sound
 * apart from the piece spliced in, so a report points at that piece. Problems answers "(none)"
 * when a level was read, which lets good and bad texts share one table. The screen tests hand the
 * same kind of text to LevelWorld and look widgets up by entity name.
 */
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "i18n/LanguageManager.h"
#include "level/LevelFile.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWith;
using testing::LevelWorld;

// The text lands between JSON quotes as it is, without escaping, so a quote or backslash in it
// would break the level around it.
std::string WithText(const std::string& text)
{
    return R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "texts": [{"text": ")" + text
        + R"(", "at": [0, 2]}], "hint": {"degrees": 90}})";
}

std::string Problems(const std::string& level)
{
    LevelReadResult read = ReadLevelText(level);
    return read.level ? std::string("(none)") : DescribeProblems("level.json", read.problems);
}

TEST(LevelFileTest, ProblemsNameTheirPlace)
{
    // This letter takes two bytes in UTF-8, so 200 of them are 400 bytes: the case passes only if
    // the limit counts characters.
    std::string longest;
    for (int i = 0; i < 200; ++i)
        longest += "ж";
    // Positions are worked out by hand. In the nested case the first bracket stands at column 26
    // and the outer object is already level 1, so the 32nd bracket opens level 33, at column 25 +
    // 32 = 57.
    const std::pair<std::string, std::string> cases[] = {
        { "{\n  \"aim\": [0, -6],\n  \"gate\" {}\n}", "level.json: (file) has a JSON syntax error at line 3, column 10" },
        { "[1]", "level.json: (file) is not a JSON object" },
        { R"({"aim": [0, -6], "deep": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
            "level.json: (file) nests deeper than 32 levels at line 1, column 57" },
        { WithText(longest), "(none)" },
        { WithText(longest + "ж"), "level.json: texts[0].text is longer than 200 characters" },
    };
    // One case is over 400,000 characters long, so a failure prints just its start.
    for (const auto& [level, problems] : cases)
        EXPECT_EQ(Problems(level), problems) << level.substr(0, 80);
}

TEST(LevelFileTest, ALevelHasAFewTextsAtMost)
{
    auto withTexts = [](int count) {
        std::string texts;
        for (int i = 0; i < count; ++i)
            texts += std::string(i ? ", " : "") + R"({"text": "Bounce", "at": [0, 2]})";
        return R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "texts": [)" + texts + R"(], "hint": {"degrees": 90}})";
    };
    EXPECT_EQ(Problems(withTexts(8)), "(none)");
    EXPECT_EQ(Problems(withTexts(9)), "level.json: texts has 9 entries; a level has at most 8");
}

// Unlike WithText this adds no quotes: the caller passes a complete JSON value, here an object of
// languages.
std::string WithWords(const std::string& words)
{
    return R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "texts": [{"text": )" + words + R"(, "at": [0, 2]}], "hint": {"degrees": 90}})";
}

// A level's own words come in every language of the game, or the level says which one is missing.
TEST(LevelFileTest, ALevelsOwnWordsNeedEveryLanguage)
{
    const std::pair<std::string, std::string> cases[] = {
        { R"({"English": "Killers end the level", "Russian": "Красные стены убивают"})", "(none)" },
        { R"({"English": "Killers end the level"})", "level.json: texts[0].text.Russian is missing" },
        { R"({"English": "A", "Russian": "Б", "French": "C"})", "level.json: texts[0].text.French is not a language of the game" },
        { R"({"English": 7, "Russian": "Б"})", "level.json: texts[0].text.English is not a text" },
        { R"({"English": "", "Russian": "Б"})", "level.json: texts[0].text.English is empty" },
    };
    for (const auto& [words, problems] : cases)
        EXPECT_EQ(Problems(WithWords(words)), problems) << words;
}

TEST(LevelFileTest, ALevelsOwnWordsShowInThePlayersLanguage)
{
    const std::pair<Language, std::string> cases[] = { { Language::English, "Killers end the level" }, { Language::Russian, "Красные стены убивают" } };
    for (const auto& [language, shown] : cases) {
        LevelWorld game({ WithWords(R"({"English": "Killers end the level", "Russian": "Красные стены убивают"})") });
        // The language is saved through a temporary Runtime on the game's own folder, gone by the
        // end of the statement. It comes before Play so that the level starts with the choice
        // already stored.
        Runtime(testing::ConfigFor(game.folder.Path())).Store().SetInt(LanguageManager::LANGUAGE, static_cast<int>(language));
        game.Play(1);
        EXPECT_EQ(game.Named("LevelText0").Get<Label>()->text, shown);
    }
}

// A text near the side of the view is given only the room up to that side, and shrinks into it.
TEST(LevelFileTest, ALevelsTextNearTheSideStaysOnTheScreen)
{
    LevelWorld game({ R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "texts": [{"text": "Let go when the way is clear", "at": [2.6, 2]}],
        "hint": {"degrees": 90}})" });
    game.Play(1);
    Rect box = game.Named("LevelText0").Get<Label>()->ScreenRect();
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.left + box.width, ReferenceWidth);
    // Level x is shifted by 4.5 and scaled by 60, so 2.6 lands at 7.1 * 60 = 426 pixels. A box
    // pushed left to fit would pass the two edge checks but fail here.
    EXPECT_NEAR(box.left + box.width / 2, (2.6f + 4.5f) * 60, 1) << "still centred on its point";
}

// Thousands of bad walls: the level's screen shows the first few and a count, and its Back button
// stays where a finger can reach it.
TEST(LevelFileTest, ALevelWithThousandsOfProblemsShowsAFewAndACountAndCanBeLeft)
{
    std::string walls;
    for (int i = 0; i < 3000; ++i)
        walls += std::string(i ? "," : "") + R"({"at": [99, 0]})";
    LevelWorld game({ LevelWith(walls) });
    game.Boot();
    GameManager::Instance()->LoadScene(SceneOrder::FirstLevel, false);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(SceneOrder::FirstLevel); }));
    testing::RunSeconds(*game.runtime, 0.45);   // the overlay fades out
    const std::string& shown = game.Named("LevelProblem").Get<Label>()->text;
    // Five line breaks make six lines: five problems and the count. Each wall is one problem, so
    // 3000 - 5 leaves 2995.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 5) << shown.substr(0, 400);
    EXPECT_TRUE(shown.ends_with("\nand 2995 more")) << shown.substr(shown.size() - 100);
    Widget* back = game.Named("BackToMenu").Get<Button>();
    Rect box = back->ScreenRect();
    // Asking what lies under the button's centre also catches a button that exists but is covered,
    // for instance by the long problem text.
    EXPECT_EQ(game.runtime->ui.WidgetAt({ box.left + box.width / 2, box.top + box.height / 2 }), back);
}

}
}
