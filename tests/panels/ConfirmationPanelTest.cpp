/*
 * Checks how the confirmation panel reacts to a known and to an unknown task number. The
 * animator's list of fired triggers serves as the record of the panel opening and closing, in
 * order.
 */
#include "core/Animator.h"
#include "core/Entity.h"
#include "menu/MainMenu.h"
#include "menu/MenuWorld.h"
#include "panels/ConfirmationPanel.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

std::vector<std::string> Triggers(GameWorld& game) { return game.Named("ConfirmationPanel").Get<Animator>()->FiredTriggers(); }

TEST(ConfirmationPanelTest, TheSignOutQuestionClosesOnEitherAnswerOnce)
{
    // Each answer gets a new game, so the trigger list starts empty both times.
    for (const char* answer : { "ConfirmationYes", "ConfirmationNo" }) {
        GameWorld game;
        testing::MenuWith(game, { 0 });
        ConfirmationPanel& panel = *ConfirmationPanel::Instance();
        panel.TaskNumber(1);
        MainMenu::Instance()->SignOutConfirmation();
        EXPECT_EQ(panel.InformationText(), "Are you sure you want to Sign Out?");
        testing::RunSeconds(*game.runtime, 0.5);
        testing::Tap(game, answer);
        // The full list is compared, so a second Close would fail as surely as a missing one.
        EXPECT_EQ(Triggers(game), (std::vector<std::string> { "Open", "Close" })) << answer;
    }
}

TEST(ConfirmationPanelTest, AnUnknownTaskChangesNeitherQuestionNorAnswers)
{
    GameWorld game;
    testing::MenuWith(game, { 0 });
    ConfirmationPanel& panel = *ConfirmationPanel::Instance();
    panel.InformationText("Keep me");
    panel.TaskNumber(2);
    EXPECT_EQ(panel.InformationText(), "Keep me");
    // The panel was never opened, so an empty list shows that Yes has no action attached to it.
    testing::Tap(game, "ConfirmationYes");
    EXPECT_TRUE(Triggers(game).empty());
}

}
}
