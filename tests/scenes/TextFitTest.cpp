// Every label of the menu's panels and of the kept-alive layer over every scene (messages, hints,
// question, loading), filled with the longest texts it is given, fits its box in both languages on
// every phone: no clipped line, no word split or wider than its label, and the same lines on every
// screen size.
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Label.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"
#include "menu/LeaderboardPanel.h"
#include "menu/MenuWorld.h"
#include "support/LevelWorld.h"
#include "support/TextFit.h"
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace brimoza {

// GoogleTest finds a printer in the namespace of the type it prints, so this one cannot live in the
// unnamed namespace below.
static void PrintTo(Language language, std::ostream* out) { *out << LanguageNames[static_cast<int>(language)]; }

namespace {

using testing::GameWorld;

std::string Text(EnglishText key) { return LanguageManager::Instance()->GetText(key); }

// The longest run the clock can show in a speed run of a few hours.
constexpr const char* LongestTime = "1 : 59 : 59 : 999";

// What code writes into labels, beyond the text of their own key.
std::map<std::string, std::vector<std::string>> CodeFilledTexts()
{
    std::vector<std::string> messages { Text(EnglishText::ComingSoon),
        Text(EnglishText::UnlockWith) + " 144 " + Text(EnglishText::StarsAfterPrice) };
    for (EnglishText key : { EnglishText::AboutSpeedRun, EnglishText::VideoNotAvailable, EnglishText::SomethingWentWrong,
             EnglishText::LevelFailedTutorial, EnglishText::LevelPassedTutorial })
        messages.push_back(Text(key));
    return {
        { "InformationText", messages },
        { "ItemNameText", { Text(EnglishText::LightBall), Text(EnglishText::CricketBall), Text(EnglishText::TennisBall), Text(EnglishText::Meteorite), Text(EnglishText::HappyFace), Text(EnglishText::AngryFace) } },
        { "TotalStars", { "192" } },
        { "HintsCount", { "99" } },
        { "LevelPageText", { "4 / 4" } },
        { "LanguageButtonText", { "English", "русский язык" } },
        { "ConfirmationText", { Text(EnglishText::SignOutQuestion) } },
        { "LeaderboardInfo", { Text(EnglishText::LeaderboardInfoText), Text(EnglishText::WorldComingSoon) } },
        { "RowTime", { LongestTime } },
        { "RowLevel", { "64" } },
        { "RowRank", { "10" } },
    };
}

// The problems of every label on every phone output, and of a label set in other lines on one
// output than on another.
std::vector<std::string> Overflows(Runtime& runtime)
{
    auto filled = CodeFilledTexts();
    std::vector<std::string> problems;
    std::map<std::string, std::vector<std::string>> linesOnTheFirstOutput;
    for (testing::OutputSize output : testing::PhoneOutputs) {
        testing::TextFit fit(runtime.AssetPath("fonts/DejaVuSans.ttf"), runtime.Log(), output);
        for (const auto& entity : runtime.Entities()) {
            Label* label = entity->Get<Label>();
            if (!label || entity->IsDestroyed())
                continue;
            if (LanguageText* binder = entity->Get<LanguageText>())
                binder->SetText();
            auto code = filled.find(entity->name);
            std::vector<std::string> texts = code != filled.end() ? code->second : std::vector<std::string> { label->text };
            for (const std::string& text : texts) {
                if (text.empty())
                    continue;
                std::string where = entity->name + " \"" + text + "\" at " + testing::NameOf(output);
                if (auto problem = fit.Problem(*label, text))
                    problems.push_back(where + ": " + *problem);
                auto [first, isFirst] = linesOnTheFirstOutput.try_emplace(entity->name + text, fit.Lines());
                if (!isFirst && first->second != fit.Lines())
                    problems.push_back(where + ": set as \"" + JoinLines(fit.Lines()) + "\", elsewhere as \"" + JoinLines(first->second) + "\"");
            }
        }
    }
    return problems;
}

class TextFitTest : public ::testing::TestWithParam<Language> { };

TEST_P(TextFitTest, EveryLabelOfTheMenuFitsItsBoxOnEveryPhone)
{
    GameWorld game;
    std::vector<OfflineScore> scores(10, OfflineScore("Guest", 64, 7199.999f));
    testing::SeedRecords(game.folder.Path(), { 3, 3, 0 }, scores);
    {
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        seed.Store().SetInt(LanguageManager::LANGUAGE, static_cast<int>(GetParam()));
    }
    Runtime& runtime = game.Boot();
    LeaderboardPanel::Instance()->Open();
    std::vector<std::string> menu = Overflows(runtime);
    EXPECT_TRUE(menu.empty()) << ::testing::PrintToString(menu);
}

// A timed hint's cue says each of its words on one line of its label, at the label's own size.
TEST_P(TextFitTest, EachWordOfATimedHintsCueFitsItsLabel)
{
    testing::LevelWorld game({ R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1},
        "walls": [{"at": [3, 0], "size": [0.5, 0.5], "mover": {"a": [3, 0], "b": [3, 1], "speed": 1}}],
        "hint": {"degrees": 90, "launchAt": 2, "launchWithin": 0.5}})" });
    {
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        seed.Store().SetInt(LanguageManager::LANGUAGE, static_cast<int>(GetParam()));
    }
    game.Play(1);
    const Label& cue = *game.Named("HintCueText").Get<Label>();
    for (testing::OutputSize output : testing::PhoneOutputs) {
        testing::TextFit fit(game.runtime->AssetPath("fonts/DejaVuSans.ttf"), game.runtime->Log(), output);
        for (EnglishText key : { EnglishText::HintWait, EnglishText::HintNow, EnglishText::HintTooLate }) {
            std::optional<std::string> problem = fit.Problem(cue, Text(key));
            EXPECT_FALSE(problem) << Text(key) << " at " << testing::NameOf(output) << ": " << *problem;
            EXPECT_EQ(fit.Lines().size(), 1u) << Text(key) << " at " << testing::NameOf(output);
        }
    }
}

// The message box's close cross sits in its top corner; neither the message nor the congratulation
// over an unlocked ball runs under it.
TEST(MessageBoxTest, NoTextRunsUnderTheCloseCross)
{
    GameWorld game;
    game.Boot();
    Rect cross = game.Named("InformationClose").Get<Widget>()->ScreenRect();
    for (const char* name : { "InformationText", "UnlockText" }) {
        Rect text = game.Named(name).Get<Label>()->ScreenRect();
        bool apart = text.left + text.width <= cross.left || text.top >= cross.top + cross.height;
        EXPECT_TRUE(apart) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values(Language::English, Language::Russian),
    [](const auto& info) { return ::testing::PrintToString(info.param); });

}
}
