// The level's buttons, the automatic ball unlock, the speed-run record and the wall-hit pitch.
#include "ads/RewardedAdRequest.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"
#include "level/Tutorial.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include <algorithm>

namespace brimoza {

namespace {
void Show(const Handle<Entity>& entity, bool shown)
{
    if (Entity* live = entity.Get())
        live->SetShown(shown);
}

struct Unlock {
    int ball;
    int stars;
};
// The next ball after the highest one owned, and the star total that unlocks it.
constexpr Unlock UnlockTable[] = { { 1, 32 }, { 2, 64 }, { 3, 96 }, { 4, 128 }, { 5, 144 } };

constexpr std::size_t LeaderboardSize = 10;

bool Better(const OfflineScore& a, const OfflineScore& b)
{
    return a.Level != b.Level ? a.Level > b.Level : a.Time < b.Time;
}
}

void LevelController::ShowMessage(EnglishText key)
{
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->ShowKeyedMessage(key);
}

void LevelController::PauseLevel()
{
    if (IsPaused || m_hasOutcome)
        return;
    Tell(LevelMoment::Kind::Paused);
    Show(PauseButton, false);
    if (LevelNumber == 1)
        if (Tutorial* tutorial = Tutorial::Instance())
            tutorial->IsEnabled(false);
    IsPaused = true;
    GameManager* game = GameManager::Instance();
    bool speedRun = game && game->SpeedRun;
    if (speedRun) {
        Show(GuideButton, false);
        PauseTimer = true;
    } else {
        Show(RestartButton, false);
        Show(ResumeButton, false);
    }
    StartRoutine(WaitAndShowPanel(LevelPausedPanel, 0, 0, !speedRun));
}

void LevelController::ResumeLevel()
{
    Tell(LevelMoment::Kind::Resumed);
    PauseTimer = false;
    Show(PauseButton, true);
    if (Label* clock = TimeText.Get())
        clock->Owner().Show();
    StartRoutine(WaitAndHidePanel(LevelPausedPanel, 1));
}

void LevelController::DisablePause() { Show(PauseButton, false); }

void LevelController::RestartLevel()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    Tell(LevelMoment::Kind::Restarted);
    game->UseInvisibleTrigger = false;
    if (game->SpeedRun) {
        game->SpeedRunTimer = 0;
        game->LoadScene(SceneOrder::FirstLevel, false);
    } else {
        game->LoadScene(SceneOrder::OfLevel(LevelNumber), false);
    }
}

void LevelController::PlaySpeedRunAgain()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    game->SpeedRun = true;
    RestartLevel();
}

// A run that is over, finished or left, leaves nothing behind: the next Play is an untimed game and
// no later result counts the abandoned run's time.
void LevelController::EndSpeedRun()
{
    if (GameManager* game = GameManager::Instance()) {
        game->SpeedRun = false;
        game->SpeedRunTimer = 0;
    }
}

void LevelController::PlayNextLevel()
{
    if (GameManager* game = GameManager::Instance())
        game->LoadScene(SceneOrder::OfLevel(LevelNumber + 1), true);
}

void LevelController::Menu()
{
    Tell(LevelMoment::Kind::Left);
    // A level left for the menu is over: the ball still flying behind the overlay fails nothing.
    m_hasOutcome = true;
    LevelEnded = true;
    EndSpeedRun();
    World().clock.timeScale = 1;
    if (GameManager* game = GameManager::Instance()) {
        // A hint spent here ends with the visit, launched or not: the next level picked is not paid for.
        game->UseHint = false;
        game->hintLevel = 0;
        game->lastMiss.reset();
        game->LoadScene(SceneOrder::MainMenu, false);
    }
}

void LevelController::SkipLevel()
{
    auto rewarded = [this] {
        DataSaver::PlayerData().AddLevel(Level(LevelNumber + 1));
        if (GameManager* game = GameManager::Instance())
            game->LoadScene(SceneOrder::OfLevel(LevelNumber + 1), false);
    };
    StartRoutine(WatchRewardedAd(rewarded, ShowMessage));
}

bool LevelController::UnlockItem()
{
    PlayerData& record = DataSaver::PlayerData();
    int highest = 0;
    for (const Ball& ball : record.Balls)
        highest = std::max(highest, ball.id);
    const Unlock* next = std::find_if(std::begin(UnlockTable), std::end(UnlockTable),
        [highest](const Unlock& unlock) { return unlock.ball == highest + 1; });
    GameManager* game = GameManager::Instance();
    if (next == std::end(UnlockTable) || !game || game->TotalStars < next->stars)
        return false;
    record.AddBall(Ball(next->ball));
    // The face is ready at once; the level's outcome opens it once the win panel is in.
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->UnlockItem(next->ball);
    return true;
}

// A result reaches the store at once, appended or taking the worst place: a run must not be lost
// because the game closed before the leaderboard was next written.
void LevelController::SaveSpeedRun(int levelNumber)
{
    GameManager* game = GameManager::Instance();
    OfflineScore result("Guest", levelNumber, game ? game->SpeedRunTimer : 0);
    OfflineLeaderboard& board = DataSaver::OfflineLeaderboard();
    if (board.scores.size() < LeaderboardSize) {
        board.scores.push_back(result);
        DataSaver::OnOfflineLeaderboardValueChanged();
        return;
    }
    std::vector<OfflineScore> sorted = board.scores;
    std::stable_sort(sorted.begin(), sorted.end(), Better);
    board.Scores(sorted);
    if (Better(result, board.scores.back())) {
        board.scores.back() = result;
        DataSaver::OnOfflineLeaderboardValueChanged();
    }
}

}
