// Sign Out's question: Yes forgets the device's account and keeps its progress; No keeps both.
#include "core/store/KeyValueStore.h"
#include "menu/MainMenu.h"
#include "menu/MenuWorld.h"
#include "online/CloudAccount.h"
#include "progress/DataSaver.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

// The account is saved through a short-lived runtime on the game's own data folder. That runtime
// is destroyed on return, so a menu started afterwards finds the account already stored.
void SeedAccount(GameWorld& game)
{
    Runtime seed(testing::ConfigFor(game.folder.Path()));
    DeviceAccount { "0123456789abcdef0123456789abcdef", "kept-secret", "device-00000000000000aa" }.Save();
}

// Time runs before the tap so that the panel can open, and after it so that the answer can take
// effect.
void Answer(GameWorld& game, const char* answer)
{
    MainMenu::Instance()->SignOutConfirmation();
    testing::RunSeconds(*game.runtime, 0.5);
    testing::Tap(game, answer);
    testing::RunSeconds(*game.runtime, 0.5);
}

TEST(SignOutTest, OnlyYesForgetsTheAccountAndTheProgressStays)
{
    GameWorld game;
    SeedAccount(game);
    testing::MenuWith(game, { 3, 2 });
    ASSERT_TRUE(CloudAccount::Instance()->SignedIn());
    // The whole record is kept as text, so a change to a single field would show in the last
    // comparison.
    std::string progress = DataSaver::PlayerData().ToJson().dump();

    Answer(game, "ConfirmationNo");
    EXPECT_TRUE(CloudAccount::Instance()->SignedIn());
    EXPECT_NE(game.runtime->Store().GetString(DeviceAccount::StoreKey).find("kept-secret"), std::string::npos);

    // No has to be tried first, since Yes leaves no account to keep.
    Answer(game, "ConfirmationYes");
    EXPECT_FALSE(CloudAccount::Instance()->SignedIn());
    EXPECT_FALSE(game.runtime->Store().HasKey(DeviceAccount::StoreKey));
    EXPECT_EQ(DataSaver::PlayerData().ToJson().dump(), progress);
}

}
}
