/*
 * Drives a runtime frame by frame and checks the life of entities and components: when hooks run,
 * how hiding and destruction pass from parent to child, how game time paces fixed steps and
 * delayed destruction, what a scene load removes, and how a component is found by type. Components
 * added inside Build wake together when it ends, while those added outside it wake at once.
 * Destroy marks an entity immediately but removes it at the end of a frame, so the tests run a
 * frame before they expect a handle to be empty.
 */
#include "core/Instance.h"
#include "core/Runtime.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::RunFrames;

// Writes every hook it hears into a shared journal.
struct Journal : Component {
    Journal(std::vector<std::string>& journal, std::string objectName)
        : lines(&journal)
        , name(std::move(objectName))
    {
    }
    std::vector<std::string>* lines;
    std::string name;
    // Entries read like "child.shown", so several objects can share one list and their order
    // relative to each other still shows.
    void Note(const std::string& hook) { lines->push_back(name + "." + hook); }
    void OnCreated() override { Note("created"); }
    void OnShown() override { Note("shown"); }
    void OnHidden() override { Note("hidden"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnDestroyed() override { Note("destroyed"); }
};

struct RuntimeTest : ::testing::Test {
    Runtime runtime { testing::InMemoryConfig() };
    std::vector<std::string> lines;
};

TEST_F(RuntimeTest, ObjectsBuiltTogetherWakeAfterTheirValuesAreSet)
{
    int seenValue = 0;
    struct Reader : Component {
        int value { 0 };
        int* seen { nullptr };
        void OnCreated() override { *seen = value; }
    };
    // Waking is held back until the function has run. Were OnCreated called inside Add, seen would
    // still be null and value still 0.
    runtime.Build([&] {
        Reader& reader = runtime.Create("reader").Add<Reader>();
        reader.seen = &seenValue;
        reader.value = 7;
    });
    EXPECT_EQ(seenValue, 7);
}

TEST_F(RuntimeTest, HooksRunInOrderAndANewObjectFirstActsNextFrame)
{
    runtime.Build([&] {
        runtime.Create("a").Add<Journal>(lines, "a");
    });
    EXPECT_EQ(lines, (std::vector<std::string> { "a.created", "a.shown" }));
    // The first of these frames gives both OnFirstFrame and OnFrame, the second only OnFrame.
    RunFrames(runtime, 2);
    EXPECT_EQ(lines, (std::vector<std::string> { "a.created", "a.shown", "a.first", "a.frame", "a.frame" }));
}

TEST_F(RuntimeTest, AnObjectBuiltHiddenWakesWhenFirstShownAndHidingReachesChildren)
{
    Entity* parent = nullptr;
    runtime.Build([&] {
        parent = &runtime.Create("parent");
        parent->Hide();
        // The child is hidden only through its parent, and that alone holds back even OnCreated.
        runtime.Create("child", parent).Add<Journal>(lines, "child");
    });
    RunFrames(runtime, 1);
    EXPECT_TRUE(lines.empty());
    parent->Show();
    RunFrames(runtime, 1);
    // The hook runs during the call itself, as no frame follows before the check.
    parent->Hide();
    EXPECT_EQ(lines, (std::vector<std::string> { "child.created", "child.shown", "child.first", "child.frame", "child.hidden" }));
}

TEST_F(RuntimeTest, AComponentWaitingManyFramesHasItsFirstFrameOnceItIsShownOrAdded)
{
    Entity* parent = nullptr;
    runtime.Build([&] {
        parent = &runtime.Create("parent");
        parent->Hide();
        runtime.Create("child", parent).Add<Journal>(lines, "child");
    });
    // Woken at once, then hidden before its first frame.
    Entity& loner = runtime.Create("loner");
    loner.Add<Journal>(lines, "loner");
    loner.Hide();
    RunFrames(runtime, 3);
    // The three frames spent hidden have not used up the child's first frame; it comes in the next
    // frame run.
    parent->Show();
    RunFrames(runtime, 1);
    EXPECT_EQ(lines, (std::vector<std::string> { "loner.created", "loner.shown", "loner.hidden", "child.created", "child.shown", "child.first", "child.frame" }));
    RunFrames(runtime, 3);
    lines.clear();

    // The loner was created earlier, so showing it brings no second "created", but its first frame
    // is still owed.
    loner.Show();
    RunFrames(runtime, 1);
    runtime.Create("late").Add<Journal>(lines, "late");
    RunFrames(runtime, 1);

    // OnFirstFrame comes ahead of other objects' OnFrame in the same frame, hence loner.first
    // before child.frame, and late.first before the frame hooks of both older objects.
    EXPECT_EQ(lines, (std::vector<std::string> { "loner.shown", "loner.first", "child.frame", "loner.frame", "late.created", "late.shown", "late.first", "child.frame", "loner.frame", "late.frame" }));
}

// A hidden object is off the step lists in effect: none of its per-frame, fixed or late hooks runs,
// whether it or a parent was hidden, until it is shown again.
TEST_F(RuntimeTest, AHiddenObjectRunsNoStepHookUntilItIsShownAgain)
{
    struct Steps : Component {
        int frames { 0 }, fixed { 0 }, late { 0 };
        void OnFrame() override { ++frames; }
        void OnFixedStep() override { ++fixed; }
        void OnLateStep() override { ++late; }
    };
    // The first round hides the child itself, the second its parent; each round builds fresh
    // entities, so the counters start from 0.
    for (bool hideTheParent : { false, true }) {
        Entity& parent = runtime.Create("parent");
        Entity& child = runtime.Create("child", &parent);
        Steps& steps = child.Add<Steps>();
        Entity& hidden = hideTheParent ? parent : child;
        // Three frames make 0.05 s, time enough for two fixed steps of 0.02 s, so all three
        // counters have moved.
        RunFrames(runtime, 3);
        ASSERT_GT(steps.frames, 0);
        ASSERT_GT(steps.fixed, 0);
        ASSERT_GT(steps.late, 0);

        hidden.Hide();
        int frames = steps.frames, fixed = steps.fixed, late = steps.late;
        RunFrames(runtime, 10);
        EXPECT_EQ(steps.frames, frames) << hideTheParent;
        EXPECT_EQ(steps.fixed, fixed) << hideTheParent;
        EXPECT_EQ(steps.late, late) << hideTheParent;

        hidden.Show();
        RunFrames(runtime, 10);
        EXPECT_EQ(steps.frames, frames + 10) << hideTheParent;
        // Fixed steps come 50 to every 60 frames, so ten frames hold about 8. Only growth is
        // checked here, while the hooks that run once a frame must match exactly.
        EXPECT_GT(steps.fixed, fixed) << hideTheParent;
        EXPECT_EQ(steps.late, late + 10) << hideTheParent;
        runtime.Destroy(parent);
    }
}

TEST_F(RuntimeTest, DestructionIsDeferredToTheEndOfTheFrameAndTakesChildren)
{
    Entity& parent = runtime.Create("parent");
    Entity& child = runtime.Create("child", &parent);
    child.Add<Journal>(lines, "child");
    Handle<Entity> parentHandle = parent.GetHandle();
    Handle<Entity> childHandle = child.GetHandle();

    runtime.Destroy(parent);
    EXPECT_TRUE(parentHandle);
    // Destroying the parent marks the child at once, although the parent's handle still holds
    // until the frame ends.
    EXPECT_TRUE(child.IsDestroyed());
    RunFrames(runtime, 1);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child.destroyed"), 1);
    // Being marked is enough to keep OnFrame from running in the frame that removes the child.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child.frame"), 0);
}

TEST_F(RuntimeTest, DelayedDestructionWaitsForGameTime)
{
    Handle<Entity> doomed = runtime.Create("doomed").GetHandle();
    runtime.DestroyAfter(*doomed.Get(), 0.5);
    // 0.5 s is 30 frames, so 29 fall one short. The 60 frames at scale 0 add nothing, and the last
    // 2 bring the total to 31.
    RunFrames(runtime, 29);
    EXPECT_TRUE(doomed);
    runtime.clock.timeScale = 0;
    RunFrames(runtime, 60);
    EXPECT_TRUE(doomed);
    runtime.clock.timeScale = 1;
    RunFrames(runtime, 2);
    EXPECT_FALSE(doomed);
}

TEST_F(RuntimeTest, FixedStepsFollowScaledGameTime)
{
    struct Counter : Component {
        int steps { 0 };
        void OnFixedStep() override { ++steps; }
    };
    Counter& counter = runtime.Create("counter").Add<Counter>();
    RunFrames(runtime, 60);
    // 60 frames are 1 s, which makes 50 steps of 0.02 s. At half speed the same 60 frames count as
    // 0.5 s and add 25, giving 75.
    EXPECT_EQ(counter.steps, 50);
    runtime.clock.timeScale = 0;
    RunFrames(runtime, 60);
    EXPECT_EQ(counter.steps, 50);
    runtime.clock.timeScale = 0.5f;
    RunFrames(runtime, 60);
    EXPECT_EQ(counter.steps, 75);
}

TEST_F(RuntimeTest, SceneLoadsReplaceEverythingButWhatIsKeptAlive)
{
    struct Loader : Component {
        std::shared_ptr<SceneLoad> load;
        void OnFrame() override
        {
            // Asking only while load is null makes a single request; otherwise each frame would
            // start another load and replace the one being watched.
            if (!load)
                load = World().LoadSceneInBackground(1);
        }
    };
    runtime.SetBuildList({ { "zero", [](Runtime& r) { r.Create("fromZero"); } }, { "one", [](Runtime& r) { r.Create("fromOne"); } } });
    runtime.LoadScene(0);
    Entity& kept = runtime.Create("kept");
    // The loader sits on this entity, which must survive the scene change for its load to be read
    // afterwards.
    runtime.KeepAlive(kept);
    Loader& loader = kept.Add<Loader>();
    RunFrames(runtime, 1);
    ASSERT_TRUE(loader.load);
    EXPECT_FALSE(loader.load->done) << "a background load completes on a later frame";
    RunFrames(runtime, 1);
    EXPECT_TRUE(loader.load->done);
    EXPECT_EQ(runtime.ActiveScene(), 1);
    EXPECT_EQ(runtime.FindByName("fromZero"), nullptr);
    EXPECT_NE(runtime.FindByName("fromOne"), nullptr);
    EXPECT_NE(runtime.FindByName("kept"), nullptr);
}

TEST_F(RuntimeTest, TheInstanceAccessorLooksAgainOnceItsObjectIsGone)
{
    // A type local to this test, so nothing FindInstance may hold for it by type can come from
    // another test.
    struct Controller : Component { };
    Controller& first = runtime.Create("first").Add<Controller>();
    EXPECT_EQ(FindInstance<Controller>(), &first);
    runtime.Destroy(first.Owner());
    Controller& second = runtime.Create("second").Add<Controller>();
    // No frame has run yet, so first still awaits removal, but the accessor must already pass it
    // over.
    EXPECT_EQ(FindInstance<Controller>(), &second);
    runtime.Destroy(second.Owner());
    RunFrames(runtime, 1);
    EXPECT_EQ(FindInstance<Controller>(), nullptr);
}

TEST_F(RuntimeTest, TheInstanceAccessorThatFoundNoneFindsOneAddedLater)
{
    struct Controller : Component { };
    Entity& holder = runtime.Create("holder");
    EXPECT_EQ(FindInstance<Controller>(), nullptr);
    // Asked again to cover a search that follows a miss; neither miss may hide the component added
    // next.
    EXPECT_EQ(FindInstance<Controller>(), nullptr);
    Controller& added = holder.Add<Controller>();
    EXPECT_EQ(FindInstance<Controller>(), &added);
    runtime.Destroy(holder);
    RunFrames(runtime, 1);
    EXPECT_EQ(FindInstance<Controller>(), nullptr);
    Controller& again = runtime.Create("again").Add<Controller>();
    EXPECT_EQ(FindInstance<Controller>(), &again);
}

}
}
