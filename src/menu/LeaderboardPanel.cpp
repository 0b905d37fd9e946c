/*
 * Fills and switches the two tabs of the leaderboard. Open builds the offline rows from the saved
 * scores once, and later opens reuse them; the world tab shows only a notice. OfflineSelected
 * carries the chosen tab from the tab buttons to the next Open.
 */
#include "menu/LeaderboardPanel.h"
#include "core/Instance.h"
#include "i18n/LanguageText.h"
#include "level/LevelController.h"
#include "menu/APlayerRank.h"
#include "progress/DataSaver.h"
#include <algorithm>

namespace brimoza {

LeaderboardPanel* LeaderboardPanel::Instance() { return FindInstance<LeaderboardPanel>(); }

// The same text as the speed-run clock showed when the run ended.
std::string LeaderboardPanel::TimeText(float seconds) { return LevelController::ClockText(seconds); }

void LeaderboardPanel::OnCreated() { Tint(true); }

void LeaderboardPanel::Tint(bool offline)
{
    if (Button* tab = OfflineButton.Get())
        tab->colour = offline ? SelectedColor : DeSelectedColor;
    if (Button* tab = WorldButton.Get())
        tab->colour = offline ? DeSelectedColor : SelectedColor;
}

void LeaderboardPanel::ShowInfo(EnglishText key)
{
    Label* info = InfoText.Get();
    if (!info)
        return;
    // The key is set before SetText so that the label is rewritten from it. A label without a
    // LanguageText is shown with the text it has.
    if (LanguageText* text = info->Owner().Get<LanguageText>()) {
        text->englishText = key;
        text->SetText();
    }
    info->Owner().Show();
}

void LeaderboardPanel::Open()
{
    Animator* live = animator.Get();
    if (!OfflineSelected) {
        // The same notice as the world tab shows, in the player's language.
        ShowInfo(EnglishText::WorldComingSoon);
        if (live)
            live->Fire("Open");
        return;
    }
    if (live)
        live->Fire("Open");
    if (Initialized)
        return;
    // Returns with Initialized still false, so the next Open looks at the scores again.
    if (DataSaver::OfflineLeaderboard().scores.empty()) {
        ShowInfo(EnglishText::LeaderboardInfoText);
        return;
    }
    if (Label* info = InfoText.Get())
        info->Owner().Hide();
    BuildRows();
    Initialized = true;
}

// Highest level first, and the shorter time among equal levels; equal scores keep their order.
void LeaderboardPanel::BuildRows()
{
    OfflineLeaderboard& board = DataSaver::OfflineLeaderboard();
    std::vector<OfflineScore> sorted = board.scores;
    // Level 12 in 90 s comes before level 12 in 95 s, and both before level 11 in 40 s.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const OfflineScore& a, const OfflineScore& b) { return a.Level != b.Level ? a.Level > b.Level : a.Time < b.Time; });
    // The sorted list goes back to the board, and the rows below are read from there.
    board.Scores(sorted);
    Entity* grid = Grid.Get();
    if (!grid || !PlayerRankTemplate)
        return;
    Vec3 top = grid->WorldPosition();
    for (std::size_t i = 0; i < board.scores.size(); ++i) {
        const OfflineScore& score = board.scores[i];
        // Ranks follow position, so equal scores still get different ranks.
        int rank = static_cast<int>(i) + 1;
        Entity& row = Spawn(PlayerRankTemplate, { top.x, top.y + rowSpacing * static_cast<float>(i), top.z }, grid);
        row.name = "LeaderboardRow" + std::to_string(rank);
        if (APlayerRank* fields = row.Get<APlayerRank>())
            fields->SetFields(rank, score.PlayerName, score.Level, TimeText(score.Time));
    }
}

void LeaderboardPanel::Close()
{
    if (Animator* live = animator.Get())
        live->Fire("Close");
}

void LeaderboardPanel::OpenOffline()
{
    OfflineSelected = true;
    Tint(true);
    if (Entity* rows = Ranks.Get())
        rows->Show();
    if (Label* info = InfoText.Get())
        info->Owner().Hide();
}

void LeaderboardPanel::OpenWorld()
{
    OfflineSelected = false;
    Tint(false);
    // The rows are hidden, not removed, so OpenOffline can show them again without building them.
    if (Entity* rows = Ranks.Get())
        rows->Hide();
    ShowInfo(EnglishText::WorldComingSoon);
}

}
