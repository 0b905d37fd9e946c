#include "level/CircleSpawner.h"
#include "ads/AdsManager.h"
#include "core/Entity.h"
#include "core/Instance.h"
#include "core/Pointer.h"
#include "core/render/Camera.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Widget.h"
#include "level/BallController.h"
#include "level/Circle.h"
#include "level/LevelController.h"
#include "level/Tutorial.h"

namespace brimoza {

CircleSpawner* CircleSpawner::Instance() { return FindInstance<CircleSpawner>(); }

Vec3 CircleSpawner::Position() const { return Owner().WorldPosition(); }

Circle* CircleSpawner::MakeDot()
{
    Entity* holder = DirectionSpawnPosition.Get();
    if (!circleTemplate || !holder)
        return nullptr;
    return Spawn(circleTemplate, holder->WorldPosition(), holder).Get<Circle>();
}

void CircleSpawner::OnFirstFrame()
{
    if (!AllCircles.empty())
        return;
    for (int i = 0; i < PoolSize; ++i)
        AllCircles.push_back(HandleTo(MakeDot()));
}

void CircleSpawner::OnLateStep()
{
    LevelController* level = LevelController::Instance();
    if (level && (level->IsPaused || level->IsWatching()))
        return;
    if (isReleased) {
        HandleRelease();
        return;
    }
    if (isApplied)
        return;
    const Pointer& pointer = World().pointer;
    if (pointer.WasCancelled())
        CancelAim();
    if (pointer.IsHeld())
        Aim();
    if (!isApplied && pointer.WasReleased())
        isReleased = true;
}

void CircleSpawner::HandleRelease()
{
    if (isApplied)
        return;
    if (reset || direction == Vec2 {}) {
        CancelAim();
        return;
    }
    Launch(direction);
}

void CircleSpawner::Launch(Vec2 aimed)
{
    if (isApplied)
        return;
    direction = aimed;
    HideDots();
    // Only the first level has a tutorial: the others are spared the search for one on every launch.
    LevelController* level = LevelController::Instance();
    Tutorial* tutorial = level && level->CurrentLevel() == 1 ? Tutorial::Instance() : nullptr;
    if (tutorial && tutorial->IsEnabled())
        tutorial->SetPhase(1);
    if (BallController* ball = BallController::Instance())
        ball->MoveBall(direction);
    isApplied = true;
}

void CircleSpawner::HideDots()
{
    for (const Handle<Circle>& dot : AllCircles)
        if (Circle* live = dot.Get())
            live->Owner().Hide();
}

// A press that aimed nowhere, or a touch the system took over, leaves the launcher as the level found
// it, so a tutorial's hand and words stay up for the next try.
void CircleSpawner::CancelAim()
{
    HideDots();
    isApplied = false;
    isReleased = false;
    reset = true;
    direction = {};
}

namespace {
bool IsLevelControl(const Widget* widget) { return widget && widget->Owner().tag == "ButtonTag"; }
}

// A held frame over a button meant for the level's controls takes no aim, whether the press began on
// it or an aim from the playfield slid onto it (a finger lifted on Restart lets go of the aim, and the
// press, begun elsewhere, taps nothing). Nor does a finger on an advert: a skip's reward loads the next
// level behind it, and the tap that closes the advert must not launch that level's ball.
void CircleSpawner::Aim()
{
    reset = false;
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->IsAdvertShowing()) {
        reset = true;
        return;
    }
    const Widget* under = World().ui.WidgetAt(World().pointer.Position());
    if (under && (IsLevelControl(under) || IsLevelControl(World().ui.Selected()))) {
        reset = true;
        return;
    }
    Camera* camera = MainCamera();
    if (!camera)
        return;
    Vec2 world = camera->ScreenToWorld(World().pointer.Position());
    Vec3 origin = Position();
    target = { world.x, world.y, origin.z };
    Vec2 aim { target.x - origin.x, target.y - origin.y };
    float length = aim.Length();
    // On the ball the pointer has no direction yet, and no dot pretends to show one.
    if (length <= CancelDistance) {
        direction = {};
        return;
    }
    direction = Vec2 { aim.x / length, aim.y / length };
    FireDot();
}

void CircleSpawner::FireDot()
{
    if (AllCircles.empty())
        return;
    Circle* dot = AllCircles.front().Get();
    AllCircles.pop_front();
    // A dot lost to anything in the level is replaced, so the stream keeps its fifteen.
    if (!dot)
        dot = MakeDot();
    if (!dot)
        return;
    Entity& object = dot->Owner();
    object.Show();
    if (Entity* spawn = DirectionSpawnPosition.Get()) {
        object.SetWorldPosition(spawn->WorldPosition());
        object.SetRotation(spawn->WorldRotation() - (object.Parent() ? object.Parent()->WorldRotation() : 0));
    }
    // A dot fired again while still flying starts afresh; kept velocity would make the preview race
    // and swerve away from the aimed line.
    if (Body* body = dot->rigidBody.Get()) {
        body->SetVelocity({});
        body->ApplyImpulse(direction * CicleSpeed);
    }
    AllCircles.push_back(HandleTo(dot));
}

}
