/*
 * Checks that the text table is complete, that the stored language picks the column texts come
 * from, and what remains when the table is missing or has holes. The manager is reached through
 * its static instance, and each test makes its runtime before asking for it. The last case boots
 * the whole game and follows a choice from the language panel through the store and a scene change
 * to the captions on screen.
 */
#include "core/DebugLog.h"
#include "core/store/KeyValueStore.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"
#include "menu/LanguagePanel.h"
#include "support/GameWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

TEST(LanguageTest, TheShippedTableHasBothLanguagesForEveryKey)
{
    Runtime runtime { testing::InMemoryConfig() };
    LanguageManager* manager = LanguageManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Relies on the keys being numbered from 0 without gaps up to EnglishTextCount.
    for (int i = 0; i < EnglishTextCount; ++i)
        for (Language language : { Language::English, Language::Russian }) {
            const LanguageData& data = manager->languageDictionary.at(static_cast<EnglishText>(i));
            EXPECT_FALSE(data.langeuageText.at(language).empty()) << EnglishTextNames[i];
        }
    // A hole in the table would be logged, so an empty log is a second sign that it is complete.
    EXPECT_EQ(runtime.Log().Lines().size(), 0u);
}

TEST(LanguageTest, StoredLanguageChoosesTheColumnAndAnUnknownOneIsRepairedToEnglish)
{
    // No value in stored means the key is absent before Init. A storedAfter of -1 is the default
    // handed to GetInt, so it means the key is still absent afterwards.
    struct Case {
        std::optional<int> stored;
        const char* name;
        int storedAfter;
    };
    // With nothing stored, English is used but not written. The unknown 5 also gives English, and
    // is overwritten with 0.
    const Case cases[] = { { std::nullopt, "English", -1 }, { 0, "English", 0 }, { 1, "русский язык", 1 }, { 5, "English", 0 } };
    Runtime runtime { testing::InMemoryConfig() };
    LanguageManager& manager = *LanguageManager::Instance();
    for (const Case& test : cases) {
        // The rows share one store, so the value left by the row before has to go first.
        runtime.Store().DeleteKey("language");
        if (test.stored)
            runtime.Store().SetInt("language", *test.stored);
        manager.Init();
        EXPECT_EQ(manager.CurrentLanguageString(), test.name);
        EXPECT_EQ(runtime.Store().GetInt("language", -1), test.storedAfter);
    }
    runtime.Store().SetInt("language", 1);
    manager.Init();
    // These are the Cyrillic letters that look like the Latin OK, so the English text would not
    // pass.
    EXPECT_EQ(manager.GetText(EnglishText::OK), "ОК");
}

TEST(LanguageTest, AMissingOrBrokenTableLeavesNoManagerAndNamesTheFile)
{
    testing::TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "resources");
    Runtime runtime { RuntimeConfig { .dataDir = std::nullopt, .assetDir = assets.Path(), .echoLog = false, .headless = true } };
    // The failed lookup is not remembered: this gives null, and the same call finds a manager once
    // the file is written.
    EXPECT_EQ(LanguageManager::Instance(), nullptr);
    std::string file = (assets.Path() / "resources/LanguageManager.json").string();
    EXPECT_TRUE(runtime.Log().Contains("Resource LanguageManager: " + file + " cannot be read: No such file or directory"));
    // One key in one language only, so OK is served while Yes has nothing but its name to show.
    assets.Write("resources/LanguageManager.json", R"({"type":"LanguageManager","texts":{"OK":{"English":"OK"}}})");
    LanguageManager* manager = LanguageManager::Instance();
    ASSERT_NE(manager, nullptr) << "looked up again on the next use";
    EXPECT_EQ(manager->GetText(EnglishText::OK), "OK");
    EXPECT_EQ(manager->GetText(EnglishText::Yes), "Yes") << "a hole shows the key's name";
    EXPECT_NE(runtime.Log().Lines().back().find("has no text for Brimoza ChangeBall"), std::string::npos);
}

TEST(LanguageTest, ALabelHeldForCodeKeepsItsTextUntilSetText)
{
    Runtime runtime { testing::InMemoryConfig() };
    Label* label = nullptr;
    LanguageText* text = nullptr;
    runtime.Build([&] {
        Entity& entity = runtime.Create("label");
        label = &entity.Add<Label>();
        label->text = "from the scene";
        text = &entity.Add<LanguageText>();
        text->englishText = EnglishText::Level;
        // Holds back the text that englishText would give: after Build the label is unchanged, and
        // only the explicit SetText call replaces it.
        text->SetWithScript = true;
    });
    EXPECT_EQ(label->text, "from the scene");
    text->SetText();
    EXPECT_EQ(label->text, "Level");
}

TEST(LanguageTest, SubmittingStoresTheChoiceAndReloadsIntoTheTutorialOrTheMenu)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    LanguagePanel* panel = LanguagePanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->Submit();
    EXPECT_EQ(runtime.Store().GetInt("language", -1), 0) << "a fresh panel holds English";
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); })) << "the tutorial is pending";

    // With the tutorial no longer pending, the next Submit leads to scene 1, the menu, and not to
    // scene 2.
    GameManager::Instance()->IsTutorial(false);
    GameManager::Instance()->LoadScene(1, false);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(1); }));
    // Asked for again, since the pointer taken earlier belongs to a scene that has been left.
    LanguagePanel::Instance()->SetLanguage(1);
    LanguagePanel::Instance()->Submit();
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(1); }));
    EXPECT_EQ(runtime.Store().GetInt("language"), 1);
    EXPECT_EQ(game.Named("LanguageButtonText").Get<Label>()->text, "русский язык");
    EXPECT_EQ(game.Named("SpeedRunButtonCaption").Get<Label>()->text, LanguageManager::Instance()->GetText(EnglishText::SpeedRun));
    EXPECT_FALSE(GameManager::Instance()->ShowInterstitial);
}

}
}
