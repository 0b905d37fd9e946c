// The window's SDL events as the game's pointer sees them: a lift releases, and a touch the system
// takes away ends cancelled, with the finger left on the glass ignored from then on.
#include "app/TouchFeed.h"
#include "core/Pointer.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// Positions are fractions of the window, 0 to 1, as SDL reports touches. The finger id is what
// ties a motion or a lift to the press it belongs to.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event event {};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Window(SDL_WindowEventID change)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    return event;
}

SDL_Event App(Uint32 type)
{
    SDL_Event event {};
    event.type = type;
    return event;
}

// A pointer and the feed that drives it, mapping window fractions onto 540 by 960 units. The
// pointer is declared first because the feed is built from it, and members are built in the order
// of declaration.
struct Feed {
    Pointer pointer;
    TouchFeed feed { pointer, [](Vec2 fraction) { return Vec2 { fraction.x * 540, fraction.y * 960 }; } };

    void Take(const SDL_Event& event) { feed.Take(event); }
    // Events only reach the pointer's per-frame answers through Sample, so a test calls Take for
    // the events of a frame, then Frame, then checks.
    void Frame() { pointer.Sample(); }
};

TEST(TouchFeedTest, AFingerDraggedAndLiftedIsAPressAMoveAndARelease)
{
    Feed touch;
    touch.Take(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    touch.Frame();
    EXPECT_TRUE(touch.pointer.WasPressed());
    touch.Take(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f));
    touch.Frame();
    // 0.25 of 540 is 135 and 0.75 of 960 is 720; y is not flipped on the way.
    EXPECT_EQ(touch.pointer.Position(), (Vec2 { 135, 720 }));
    EXPECT_TRUE(touch.pointer.IsHeld());
    touch.Take(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
    touch.Frame();
    EXPECT_TRUE(touch.pointer.WasReleased());
    EXPECT_FALSE(touch.pointer.WasCancelled());
}

TEST(TouchFeedTest, ATouchTheSystemTakesAwayEndsCancelledAndItsFingerIsIgnoredThen)
{
    struct Case {
        const char* name;
        SDL_Event event;
    };
    const Case cases[] = {
        { "the window loses the focus", Window(SDL_WINDOWEVENT_FOCUS_LOST) },
        { "the window is hidden", Window(SDL_WINDOWEVENT_HIDDEN) },
        { "the window is minimized", Window(SDL_WINDOWEVENT_MINIMIZED) },
        { "the app goes to the background", App(SDL_APP_WILLENTERBACKGROUND) },
    };
    for (const Case& taken : cases) {
        SCOPED_TRACE(taken.name);
        Feed touch;
        touch.Take(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
        touch.Frame();
        touch.Take(taken.event);
        touch.Frame();
        // Cancelled and released exclude each other: a touch taken away must not pass for a lift,
        // which the first test shows as released and not cancelled.
        EXPECT_TRUE(touch.pointer.WasCancelled());
        EXPECT_FALSE(touch.pointer.WasReleased());
        EXPECT_FALSE(touch.pointer.IsHeld());

        // The same finger goes on sending events after the cancel. Neither may count, so the
        // position stays at the press: 0.5 of 540 and of 960, which is 270, 480.
        touch.Take(Finger(SDL_FINGERMOTION, 3, 0.1f, 0.1f));
        touch.Take(Finger(SDL_FINGERUP, 3, 0.1f, 0.1f));
        touch.Frame();
        EXPECT_FALSE(touch.pointer.WasReleased()) << "the finger left on the glass lifts unseen";
        EXPECT_EQ(touch.pointer.Position(), (Vec2 { 270, 480 }));

        // A different id, 4 instead of 3, shows that only the old touch is ignored and that the
        // feed has not stopped listening.
        touch.Take(Finger(SDL_FINGERDOWN, 4, 0.25f, 0.25f));
        touch.Frame();
        EXPECT_TRUE(touch.pointer.WasPressed()) << "the next finger down is the pointer";
    }
}

// A window uncovered or resized under the finger has taken nothing away.
TEST(TouchFeedTest, OtherWindowEventsLeaveTheTouchAsItWas)
{
    Feed touch;
    touch.Take(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    for (SDL_WindowEventID change : { SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SHOWN })
        touch.Take(Window(change));
    // The press and all four window events fall into one frame; had one of them ended the touch,
    // the pointer would not be held after it.
    touch.Frame();
    EXPECT_TRUE(touch.pointer.IsHeld());
    touch.Take(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    touch.Frame();
    EXPECT_TRUE(touch.pointer.WasReleased());
}

}
}
