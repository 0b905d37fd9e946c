#include "core/Entity.h"
#include "menu/MenuWorld.h"
#include "settings/GameSettings.h"
#include "support/FakeBrowser.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// The settings panel's privacy policy on a desktop where no browser starts: the information panel
// says so in the player's language and shows the address.
TEST(PrivacyLinkTest, WithoutABrowserTheMessageGivesTheAddress)
{
    testing::FakeBrowser desktop(3);
    testing::GameWorld game;
    game.headless = false;
    testing::MenuWith(game, { 0 });
    testing::ShowPanel(game, "SettingsPanel");
    testing::Tap(game, "PrivacyButton");
    std::string address = GameSettings::Get().privacyPolicyUrl;
    auto said = [&] { return game.Named("InformationText").Get<Label>()->text == "No browser could be opened. The page is at:\n" + address; };
    EXPECT_TRUE(testing::RunUntilReally(*game.runtime, said, 2)) << game.Named("InformationText").Get<Label>()->text;
}

}
}
