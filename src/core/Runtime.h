#pragma once
// The runtime owns every object, the clock, the routines, the scenes and the services the game uses.
// One frame, in this order:
//  1. sample pointer input, deliver events posted from outside (the advert stand-in), let the UI turn
//     presses and releases into taps;
//  2. the first-frame step of objects that have not had it;
//  3. the per-frame step of every shown component;
//  4. resume the routines whose wait is over;
//  5. as many fixed steps as scaled game time requires, each followed by the frame systems' fixed work
//     (physics and its notifications);
//  6. the late step;
//  7. the frame systems' end-of-frame work (the view test);
//  8. finish background scene loads, then free what was destroyed;
//  9. drawing, which the windowed loop does after RunFrame.
// A new object first acts in the frame after it was made. Objects are freed only in step 8, so a
// pointer taken during a frame stays valid until that frame ends.
#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/RoutineScheduler.h"
#include "core/Scenes.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/EventSystem.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

class AudioDevice;
class PhysicsWorld;
class ViewTest;

struct RuntimeConfig {
    // Where the store, the debug log and the analytics file live; none keeps everything in memory.
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assetDir;
    bool echoLog { false };
    bool headless { true };
    // Off for the level tools, which play thousands of levels nobody hears: no sound device is
    // opened at all (closing one costs milliseconds), and every sound keeps its timing in silence.
    bool sound { true };
};

// Work that other parts of the engine layer (UI, physics, rendering) add to the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeSteps() { }
    virtual void AfterFixedStep() { }
    virtual void AtFrameEnd() { }
    // As Component::QuietFor: how long its work may go undone, when nothing else happens.
    virtual double QuietFor() const { return 0; }
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The process has one runtime at a time; game classes reach it here.
    static Runtime& Current();
    static bool Exists();
    // Tells runtimes apart over a process's life (tests make many), for caches tied to one run.
    std::uint64_t Id() const { return m_id; }

    // Objects. Made inside Build (a scene load, a template copy) they wake together when it ends,
    // after their values are set; made outside, each component wakes as it is added.
    Entity& Create(std::string name, Entity* parent = nullptr);
    void Build(const std::function<void()>& make);
    bool IsBuilding() const { return m_buildDepth > 0; }
    void Destroy(Entity& entity);
    void DestroyAfter(Entity& entity, double gameSeconds);
    void KeepAlive(Entity& entity);

    template <class T>
    T* FindFirst() const
    {
        for (auto& entity : m_entities)
            if (!entity->IsDestroyed())
                if (T* found = entity->Get<T>())
                    return found;
        return nullptr;
    }
    Entity* FindByName(const std::string& name) const;
    Entity* FindShownByTag(const std::string& tag) const;
    // Shown or hidden: what a level hides behind a panel it must find again to show it.
    std::vector<Entity*> FindAllTagged(const std::string& tag) const;
    const std::vector<std::shared_ptr<Entity>>& Entities() const { return m_entities; }
    // Moves on whenever an object is made or freed or a component added: what was found among the
    // objects since it last moved is still there.
    std::uint64_t StructureVersion() const { return m_structureVersion; }

    // Scenes by build index.
    void SetBuildList(std::vector<SceneDefinition> scenes);
    int SceneCount() const { return static_cast<int>(m_buildList.size()); }
    int ActiveScene() const { return m_activeScene; }
    void LoadScene(int index);
    std::shared_ptr<SceneLoad> LoadSceneInBackground(int index);

    // The frame.
    void RunFrame(double realSeconds);
    void Post(std::function<void()> event);
    // The next fixed step comes a whole step of game time from now. A tool that replays a scene from
    // its load calls it there, so that every replay steps in the same frames.
    void RestartFixedSteps() { m_fixedLag = 0; }
    // Real seconds from the end of the last frame that the game may go without one, when no input
    // comes: 0 while anything moves or is about to, QuietForever when nothing waits on time. The
    // windowed loop waits that long for input rather than run frames that would change nothing.
    double QuietFor() const;
    void AddFrameSystem(FrameSystem& system);
    void RemoveFrameSystem(FrameSystem& system);

    Clock clock;
    Pointer pointer;
    RoutineScheduler routines { clock };
    EventSystem ui { *this };

    // Services.
    const RuntimeConfig& Config() const { return m_config; }
    KeyValueStore& Store() { return m_store; }
    DebugLog& Log() { return m_log; }
    Analytics& AnalyticsService() { return m_analytics; }
    // Opened on first use; without a sound device it is a silent device with the same timing.
    AudioDevice& Audio();
    // Made on first use by a body or a collider; steps after every fixed step's component work.
    PhysicsWorld& Physics();
    // Started by the first camera, as nothing is in view before one exists.
    ViewTest& Views();
    std::filesystem::path AssetPath(const std::string& relative) const { return m_config.assetDir / relative; }

private:
    friend class Entity;
    void Wake(Entity& entity);
    void Register(Component& component);
    void RunFirstFrames();
    void RunStep(std::vector<Component*>& list, void (Component::*hook)());
    static bool TakesSteps(const Component& component);
    void RunSystems(void (FrameSystem::*hook)());
    void ForgetDestroyedComponents();
    void ReplaceScene(int index);
    void AdvanceLoads();
    void FlushDestroyed();

    std::uint64_t m_id;
    RuntimeConfig m_config;
    DebugLog m_log;
    KeyValueStore m_store;
    Analytics m_analytics;
    std::vector<std::shared_ptr<Entity>> m_entities;
    std::vector<Entity*> m_waitingToWake;
    // Components waiting for their first frame, and those with a per-frame, fixed or late step, in
    // the order they were added.
    std::vector<Component*> m_awaitingFirstFrame;
    std::vector<Component*> m_frameSteps;
    std::vector<Component*> m_fixedSteps;
    std::vector<Component*> m_lateSteps;
    int m_buildDepth { 0 };
    std::uint64_t m_structureVersion { 0 };
    // Moves on whenever a component waiting for its first frame may have become ready for it: one was
    // added or woke, or an object came into the world.
    std::uint64_t m_firstFrameReadiness { 0 };
    std::uint64_t m_firstFramesLookedAt { 0 };
    bool m_anyDestroyed { false };
    double m_fixedLag { 0 };
    std::vector<SceneDefinition> m_buildList;
    int m_activeScene { -1 };
    int m_buildingScene { -1 };
    std::vector<std::pair<std::shared_ptr<SceneLoad>, std::uint64_t>> m_loads;
    std::vector<std::function<void()>> m_posted;
    std::vector<FrameSystem*> m_systems;
    std::vector<FrameSystem*> m_systemsThisPass;
    std::shared_ptr<AudioDevice> m_audio;
    std::shared_ptr<PhysicsWorld> m_physics;
    std::shared_ptr<ViewTest> m_views;
};

// Shorthand for game code.
inline Runtime& World() { return Runtime::Current(); }

}
