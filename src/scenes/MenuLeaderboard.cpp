/*
 * Builds the leaderboard window: two tabs above an area shared by the rank table and a message
 * that starts hidden. The LeaderboardPanel component gets handles to these parts and MakeRow as
 * its row template, so no row is made while the window is built. Headings and row fields both take
 * their places from Columns, which keeps them lined up.
 */
#include "core/Runtime.h"
#include "i18n/LanguageText.h"
#include "menu/APlayerRank.h"
#include "menu/LeaderboardPanel.h"
#include "scenes/MenuPanels.h"
#include "scenes/Palette.h"

namespace brimoza::menu {

namespace {
// x is the column's centre measured from the window's middle: Name, at -100 and 110 wide, runs
// from -155 to -45.
struct Column {
    float x;
    float width;
    EnglishText heading;
};
// Rank, name, levels completed, time, across the window.
constexpr Column Columns[] = { { -188, 64, EnglishText::Rank }, { -100, 110, EnglishText::Name }, { 0, 86, EnglishText::Level },
    { 128, 200, EnglishText::TimeTaken } };

Entity& MakeRow(Runtime& runtime, Entity* parent)
{
    Entity& row = runtime.Create("LeaderboardRow", parent);
    ui::MakeImage(row, "RowBack", { 0, 0, 450, 48 }, Raised, "button").catchesPointer = false;
    APlayerRank& rank = row.Add<APlayerRank>();
    // These two arrays and Columns go by the same index, so their order must agree: index 2 puts
    // LevelText, named RowLevel, in the Level column. Another column needs an entry in all three
    // and a higher loop bound.
    Handle<Label>* fields[] = { &rank.RankText, &rank.PlayerNameText, &rank.LevelText, &rank.TimeText };
    const char* names[] = { "RowRank", "RowName", "RowLevel", "RowTime" };
    for (int i = 0; i < 4; ++i)
        *fields[i] = HandleTo(ui::MakeLabel(row, names[i], { Columns[i].x, 0, Columns[i].width, 44 }, "", 24, i == 0 ? palette::Accent : palette::Text));
    return row;
}

Button& MakeTab(Entity& panel, const std::string& name, float x, EnglishText caption)
{
    return ui::MakeTextButton(panel, name, { x, -215, 210, 64 }, colours::White, caption, 28);
}
}

Entity& BuildLeaderboard(Entity& canvas, MainMenu& menu)
{
    Entity& panel = MakeWindowPanel(canvas, menu, "LeaderboardPanel", EnglishText::Leaderboard);
    LeaderboardPanel& board = panel.Add<LeaderboardPanel>();
    board.animator = HandleTo(panel.Get<Animator>());
    board.SelectedColor = palette::Action;
    board.DeSelectedColor = palette::Night;
    // The tabs capture a handle, so a press after the component is gone does nothing.
    Handle<LeaderboardPanel> self = HandleTo(board);
    Button& offline = MakeTab(panel, "OfflineTab", -110, EnglishText::Offline);
    offline.WireFromScene([self] {
        if (LeaderboardPanel* live = self.Get())
            live->OpenOffline();
    });
    Button& world = MakeTab(panel, "WorldTab", 110, EnglishText::World);
    world.WireFromScene([self] {
        if (LeaderboardPanel* live = self.Get())
            live->OpenWorld();
    });
    board.OfflineButton = HandleTo(offline);
    board.WorldButton = HandleTo(world);

    Entity& ranks = ui::MakeGroup(panel, "Ranks", { 0, 0 });
    // A heading as wide as its column's numbers gets smaller rather than wider where its word is long.
    for (const Column& column : Columns)
        ui::MakeText(ranks, "Heading" + std::string(NameOf(column.heading)), { column.x, -150, column.width, 36 }, column.heading, 20, palette::Muted)
            .shrinkToFit = true;
    board.Ranks = ranks.GetHandle();
    board.Grid = ui::MakeGroup(ranks, "RankGrid", { 0, -95 }).GetHandle();
    // Rows are 48 high, so setting them 54 apart leaves 6 between them.
    board.rowSpacing = 54;
    board.PlayerRankTemplate = MakeRow;

    Label& info = ui::MakeText(panel, "LeaderboardInfo", { 0, 20, 420, 240 }, EnglishText::LeaderboardInfoText, 28);
    info.Owner().Get<LanguageText>()->SetWithScript = true;
    info.Owner().Hide();
    board.InfoText = HandleTo(info);
    return panel;
}

}
