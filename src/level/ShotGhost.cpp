/*
 * Carries a missed flight from one try to the next through the game manager's `lastMiss`.
 * `Launched` starts a recording, `OnLateStep` samples the ball into it, `Missed` stores it, and
 * the next `OnFirstFrame` turns it into dots.
 */
#include "level/ShotGhost.h"
#include "core/Instance.h"
#include "flow/GameManager.h"
#include "level/BallController.h"

namespace brimoza {

ShotGhost* ShotGhost::Instance() { return FindInstance<ShotGhost>(); }

void ShotGhost::OnFirstFrame()
{
    GameManager* game = GameManager::Instance();
    if (!game || !game->lastMiss)
        return;
    // Another level, or a mode that shows no ghost, leaves nothing of the miss behind.
    if (game->lastMiss->level != SceneOrder::LevelOf(game->CurrentSceneIndex()) || game->SpeedRun || game->watching) {
        // A matching miss is kept, so a restart before any launch shows it again.
        game->lastMiss.reset();
        return;
    }
    Entity* path = hintPath.Get();
    if (!path)
        return;
    for (Vec2 at : game->lastMiss->path)
        dots.push_back(Spawn(dotTemplate, { at.x, at.y, 0 }, path).GetHandle());
    path->SetShown(!dots.empty());
}

void ShotGhost::Clear()
{
    for (const Handle<Entity>& dot : dots)
        if (Entity* live = dot.Get())
            World().Destroy(*live);
    dots.clear();
    if (Entity* path = hintPath.Get())
        path->Hide();
    if (GameManager* game = GameManager::Instance())
        game->lastMiss.reset();
}

void ShotGhost::Launched()
{
    // This drops the stored miss too, so a flight that wins leaves no ghost.
    Clear();
    m_flying = true;
    m_path.clear();
}

void ShotGhost::Missed()
{
    GameManager* game = GameManager::Instance();
    if (!m_flying || !game || game->SpeedRun || game->watching)
        return;
    m_flying = false;
    game->lastMiss = GameManager::MissedShot { SceneOrder::LevelOf(game->CurrentSceneIndex()), m_path };
}

// Once a frame, after the frame's steps: the path is what the player saw.
void ShotGhost::OnLateStep()
{
    BallController* ball = m_flying && m_path.size() < MostPoints ? BallController::Instance() : nullptr;
    if (!ball)
        return;
    Vec2 at = ball->Owner().WorldPosition().XY();
    // Distance is measured from the last point kept, not the last frame: at 0.05 units a frame in
    // a straight line, every fourth frame adds one.
    if (m_path.empty() || (at - m_path.back()).Length() >= Spacing)
        m_path.push_back(at);
}

}
