// Progress taken to another device and back through the settings panel's export and import, on the
// real store: a code made on one data folder, imported on a fresh one, restores it all after a
// restart; a damaged code is refused with a message and changes nothing.
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "flow/SceneOrder.h"
#include "menu/MenuWorld.h"
#include "menu/ProgressTransfer.h"
#include "panels/InformationPanel.h"
#include "progress/ProgressCode.h"
#include <fstream>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// Also compared whole with the settings read from a code, so a setting added to the code must be
// added here too. Language 1 is why the messages expected after SeedPlayer are in Russian.
const std::map<std::string, int> Settings { { "language", 1 }, { "sound", 0 }, { "music", 0 },
    { "reducedMotion", 1 }, { "isTutorial", 2 } };

// A player well on: five levels (four won), three balls with the third chosen, seven hints, a run.
void SeedPlayer(const std::filesystem::path& folder)
{
    testing::SeedRecords(folder, { 3, 3, 3, 3, 0 }, { OfflineScore("Guest", 4, 61.5f) });
    // SeedRecords has closed its own Runtime by now, so the same folder is opened again to add the
    // rest. This one closes on return, before the test boots the game.
    Runtime seed(testing::ConfigFor(folder));
    PlayerData& record = DataSaver::PlayerData();
    for (int level = 0; level < 4; ++level)
        record.LevelsProperty[static_cast<std::size_t>(level)].iC = true;
    record.Balls = { Ball(0), Ball(2), Ball(3) };
    record.CB = 3;
    record.Hints = 7;
    // Edits to the record reach the store through this call, so it has to come after them.
    DataSaver::OnPlayerDataValueChanged();
    for (const auto& [key, value] : Settings)
        seed.Store().SetInt(key, value);
}

std::string Message(testing::GameWorld& game) { return game.Named("InformationText").Get<Label>()->text; }

TEST(ProgressTransferTest, ExportThenImportOnAFreshFolderRestoresEveryLevelBallAndSetting)
{
    testing::GameWorld mine;
    SeedPlayer(mine.folder.Path());
    mine.Boot();
    // Taken before the export, as the reference for the comparison after the restart.
    nlohmann::ordered_json stored = mine.runtime->Store().ToJson();
    testing::ShowPanel(mine, "SettingsPanel");
    testing::Tap(mine, "ExportButton");
    std::filesystem::path file = mine.folder.Path() / ProgressTransfer::FileName;
    // Headless there is no clipboard: the code is in the data folder's file, and the message says where.
    EXPECT_EQ(Message(mine), "Код также сохранён в файле: " + file.string());
    std::ifstream exported(file);
    std::string code((std::istreambuf_iterator<char>(exported)), {});
    // Closed before the second game boots, so that only one runtime is alive behind the static
    // accessors.
    mine.runtime.reset();

    testing::GameWorld fresh;
    fresh.Boot();
    // Copied after Boot, so the import has to look for the file when the button is tapped.
    std::filesystem::copy_file(file, fresh.folder.Path() / ProgressTransfer::FileName);
    testing::ShowPanel(fresh, "SettingsPanel");
    testing::Tap(fresh, "ImportButton");
    // A successful import reloads the main menu, so both the finished scene change and the message
    // are awaited.
    ASSERT_TRUE(fresh.RunUntil([&] { return fresh.SceneChangeDone(SceneOrder::MainMenu) && fresh.Shown("InformationText"); }));
    EXPECT_EQ(Message(fresh), "Прогресс импортирован: сохранено лучшее из обоих, мяч и настройки взяты из кода.")
        << "told in the language the code brought";
    EXPECT_EQ(fresh.Named("TotalStars").Get<Label>()->text, "12");
    fresh.runtime.reset();

    // A new Runtime on the same folder reads what was really saved, not what the imported game
    // still held in memory.
    Runtime restarted(testing::ConfigFor(fresh.folder.Path()));
    nlohmann::ordered_json now = restarted.Store().ToJson();
    // Compared key by key, so other entries in either store do not matter.
    for (const char* key : { "PlayerData", "OfflineLeaderboard", "language", "sound", "music", "reducedMotion", "isTutorial" })
        EXPECT_EQ(now[key], stored[key]) << key;
}

TEST(ProgressTransferTest, ADamagedCodeIsRefusedWithAMessageAndNothingChanges)
{
    testing::GameWorld game;
    SeedPlayer(game.folder.Path());
    game.Boot();
    std::string code = ProgressTransfer::ProgressCode();
    nlohmann::ordered_json before = game.runtime->Store().ToJson();
    std::string oneLetterChanged = code;
    // Picks B when the letter is already A, so the code is sure to differ; the last character is
    // changed in the same way below.
    oneLetterChanged[code.size() / 2] = oneLetterChanged[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string otherDigest = code.substr(0, code.size() - 1) + (code.back() == '0' ? '1' : '0');
    // In order: the end cut off, a letter changed in the middle, the last character changed, the
    // leading mark missing, and text that was never a code.
    for (const std::string& damaged : { code.substr(0, code.size() - 20), oneLetterChanged, otherDigest,
             code.substr(std::string(ProgressCodeMark).size()), std::string("hello") }) {
        // Cleared on each pass, so that a message left by the previous code cannot satisfy the
        // check.
        InformationPanel::Instance()->InformationText("");
        ProgressTransfer::Instance()->ImportCode(damaged);
        EXPECT_EQ(Message(game),
            "Этот код прогресса повреждён или неполон, поэтому ничего не изменилось. Скопируйте код целиком и попробуйте ещё раз.")
            << damaged;
        EXPECT_EQ(game.runtime->Store().ToJson(), before) << damaged;
    }
    // The equality above would miss this key if it had been there from the start, so it is checked
    // separately.
    EXPECT_FALSE(game.runtime->Store().ToJson().contains("PlayerData.unreadable"));
}

TEST(ProgressTransferTest, ACodeBrokenOverLinesStillReads)
{
    testing::GameWorld game;
    SeedPlayer(game.folder.Path());
    game.Boot();
    std::string code = ProgressTransfer::ProgressCode();
    std::string wrapped;
    // Every 40 characters, and after the last piece too, comes a line break and an indent, as a
    // mail program might add; the reader has to skip them wherever they fall.
    for (std::size_t i = 0; i < code.size(); i += 40)
        wrapped += code.substr(i, 40) + "\r\n  ";
    std::optional<ProgressSnapshot> read = ReadProgressCode(wrapped);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->player.ToJson(), DataSaver::PlayerData().ToJson());
    EXPECT_EQ(read->settings, Settings);
}

TEST(ProgressTransferTest, NothingToImportSaysWhereTheGameLooked)
{
    // Nothing is seeded, so the folder holds no code file and the message comes in English.
    testing::GameWorld game;
    game.Boot();
    testing::ShowPanel(game, "SettingsPanel");
    testing::Tap(game, "ImportButton");
    EXPECT_EQ(Message(game), "No progress code was found on the clipboard or in the file: " + (game.folder.Path() / ProgressTransfer::FileName).string());
}

}
}
