/*
 * Keeps the game's objects and drives them frame by frame. Objects live in m_entities, while the
 * step lists hold plain pointers to their components, so those pointers must leave the lists
 * before an object is freed. Making and destroying are both deferred: Build queues new objects and
 * wakes them when the outermost call ends, and Destroy only marks an object until FlushDestroyed,
 * the last act of RunFrame, frees it. The counter m_firstFrameReadiness links waking and
 * registering to the first-frame pass, which looks through its list only after the counter has
 * moved.
 */
#include "core/Runtime.h"
#include <algorithm>
#include <cassert>
#include <iostream>

namespace brimoza {

namespace {
Runtime* g_current = nullptr;
// Raised before it is read, so the first runtime gets id 1 and no runtime has id 0.
std::uint64_t g_runtimesMade = 0;

KeyValueStore OpenStore(const RuntimeConfig& config, DebugLog& log)
{
    if (!config.dataDir)
        return KeyValueStore::InMemory();
    // A store in trouble also says so on standard error, where a player who started the game from a
    // terminal looks, and not only in the debug log.
    return KeyValueStore(*config.dataDir / "prefs.sqlite", [&log](const std::string& message) {
        log.Write(message);
        std::cerr << message << '\n';
    });
}

DebugLog OpenLog(const RuntimeConfig& config)
{
    if (!config.dataDir)
        return DebugLog({}, config.echoLog);
    return DebugLog(*config.dataDir / "debug.log", config.echoLog);
}
}

// The order of the members in the class matters here: m_config takes over the argument before the
// others read it, and m_log exists before m_store, whose message callback keeps a reference to it.
Runtime::Runtime(RuntimeConfig config)
    : m_id(++g_runtimesMade)
    , m_config(std::move(config))
    , m_log(OpenLog(m_config))
    , m_store(OpenStore(m_config, m_log))
    , m_analytics(m_config.dataDir ? Analytics(*m_config.dataDir / "analytics.jsonl") : Analytics())
{
    assert(!g_current && "one runtime at a time");
    g_current = this;
}

Runtime::~Runtime()
{
    // Routines and the step lists refer to components: let go of them before the objects go.
    routines.Clear();
    for (auto* list : { &m_awaitingFirstFrame, &m_frameSteps, &m_fixedSteps, &m_lateSteps })
        list->clear();
    // The objects go while g_current is still set, so destructors that run here can still call
    // Current.
    m_entities.clear();
    g_current = nullptr;
}

Runtime& Runtime::Current()
{
    assert(g_current && "no runtime");
    return *g_current;
}

bool Runtime::Exists() { return g_current != nullptr; }

Entity& Runtime::Create(std::string name, Entity* parent)
{
    int scene = m_buildingScene >= 0 ? m_buildingScene : m_activeScene;
    auto entity = std::make_shared<Entity>(*this, std::move(name), scene);
    Entity& created = *entity;
    m_entities.push_back(std::move(entity));
    ++m_structureVersion;
    if (IsBuilding()) {
        created.m_waking = true;
        m_waitingToWake.push_back(&created);
    }
    if (parent)
        created.SetParent(parent);
    return created;
}

// Calls may nest, and only the outermost wakes anything. A Spawn inside a scene's build takes the
// depth from 1 to 2 and back to 1, which returns early; the scene's own end reaches 0 and wakes
// both sets together.
void Runtime::Build(const std::function<void()>& make)
{
    ++m_buildDepth;
    make();
    if (--m_buildDepth > 0)
        return;
    // Hooks run by Wake may call Build again. Swapping the queue out first lets that inner call
    // wake just its own objects and leaves this loop's list untouched.
    std::vector<Entity*> waking;
    waking.swap(m_waitingToWake);
    for (Entity* entity : waking) {
        entity->m_waking = false;
        if (!entity->IsDestroyed() && entity->IsShown())
            Wake(*entity);
    }
}

void Runtime::Wake(Entity& entity)
{
    // Indexes and rereads the size, because a hook may add components, and stops as soon as a hook
    // hides the object. m_created limits OnCreated to one call, while OnShown runs on each Wake.
    for (std::size_t i = 0; i < entity.m_components.size() && entity.IsShown(); ++i) {
        Component& component = *entity.m_components[i];
        if (!component.m_created) {
            component.m_created = true;
            ++m_firstFrameReadiness;
            component.OnCreated();
        }
        component.OnShown();
    }
}

void Runtime::Destroy(Entity& entity)
{
    entity.MarkDestroyed();
    m_anyDestroyed = true;
}

void Runtime::DestroyAfter(Entity& entity, double gameSeconds)
{
    struct Fuse : Component { };
    // The object may be gone before the time is up, so the call holds a handle and tests it rather
    // than keeping a reference.
    Handle<Entity> target = entity.GetHandle();
    entity.Add<Fuse>().Schedule(gameSeconds, [this, target] {
        if (Entity* alive = target.Get())
            Destroy(*alive);
    });
}

void Runtime::KeepAlive(Entity& entity)
{
    if (entity.Parent())
        entity.SetParent(nullptr);
    entity.m_keptAlive = true;
}

Entity* Runtime::FindByName(const std::string& name) const
{
    // Objects stay in the order they were made, so the oldest match wins when names repeat.
    for (auto& entity : m_entities)
        if (!entity->IsDestroyed() && entity->name == name)
            return entity.get();
    return nullptr;
}

Entity* Runtime::FindShownByTag(const std::string& tag) const
{
    for (auto& entity : m_entities)
        if (!entity->IsDestroyed() && entity->tag == tag && entity->IsShown())
            return entity.get();
    return nullptr;
}

std::vector<Entity*> Runtime::FindAllTagged(const std::string& tag) const
{
    std::vector<Entity*> found;
    for (auto& entity : m_entities)
        if (!entity->IsDestroyed() && entity->tag == tag)
            found.push_back(entity.get());
    return found;
}

void Runtime::SetBuildList(std::vector<SceneDefinition> scenes) { m_buildList = std::move(scenes); }

void Runtime::LoadScene(int index)
{
    if (index < 0 || index >= SceneCount()) {
        m_log.Write("Scene " + std::to_string(index) + " is not in the build of " + std::to_string(SceneCount()) + " scenes");
        return;
    }
    ReplaceScene(index);
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneInBackground(int index)
{
    auto load = std::make_shared<SceneLoad>(SceneLoad { index, false });
    m_loads.emplace_back(load, clock.frame);
    return load;
}

// The index must already be in range, as LoadScene checks. The old objects are only marked here
// and share m_entities with the new ones until FlushDestroyed, which is why the searches skip
// destroyed objects.
void Runtime::ReplaceScene(int index)
{
    for (auto& entity : m_entities)
        if (!entity->IsDestroyed() && !entity->IsKeptAlive())
            Destroy(*entity);
    m_activeScene = index;
    m_buildingScene = index;
    Build([&] { m_buildList[index].build(*this); });
    m_buildingScene = -1;
}

void Runtime::AdvanceLoads()
{
    // A load asked for in this frame completes in a later one, as a background load would.
    std::vector<std::shared_ptr<SceneLoad>> ready;
    std::erase_if(m_loads, [&](const auto& pending) {
        // A load asked for when clock.frame was 10 stays pending while it reads 10 and is taken
        // once it reads 11.
        if (pending.second >= clock.frame)
            return false;
        ready.push_back(pending.first);
        return true;
    });
    // Loading waits until erase_if is done, since a scene's build may ask for another load and so
    // grow m_loads.
    for (auto& load : ready) {
        LoadScene(load->index);
        load->done = true;
    }
}

void Runtime::FlushDestroyed()
{
    if (!m_anyDestroyed)
        return;
    // Cleared before the hooks run, so that a Destroy made by one of them sets it again and is not
    // lost.
    m_anyDestroyed = false;
    // Destruction hooks may destroy more; each destroyed object hears its hook exactly once.
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        Entity& entity = *m_entities[i];
        if (!entity.IsDestroyed())
            continue;
        // A component that never had OnCreated does not get OnDestroyed either.
        for (std::size_t c = 0; c < entity.m_components.size(); ++c)
            if (entity.m_components[c]->m_created)
                entity.m_components[c]->OnDestroyed();
    }
    // This reads each component's owner, so it has to come before the erase below frees them.
    ForgetDestroyedComponents();
    // All destroyed objects detach before any is erased, so a child does not have to detach from a
    // parent already freed.
    for (auto& entity : m_entities)
        if (entity->IsDestroyed())
            entity->DetachFromParent();
    std::erase_if(m_entities, [](const auto& entity) { return entity->IsDestroyed(); });
    ++m_structureVersion;
}

void Runtime::Register(Component& component)
{
    ++m_structureVersion;
    ++m_firstFrameReadiness;
    m_awaitingFirstFrame.push_back(&component);
    // The bits for the step lists are read only here; setting one after registration adds no step.
    if (component.m_stepHooks & Component::FrameHook)
        m_frameSteps.push_back(&component);
    if (component.m_stepHooks & Component::FixedStepHook)
        m_fixedSteps.push_back(&component);
    if (component.m_stepHooks & Component::LateStepHook)
        m_lateSteps.push_back(&component);
}

// Components added during this pass wait for the next frame. Hidden objects' components wait in the
// list frame after frame, so it is looked through only when one may have become ready, and kept in place.
void Runtime::RunFirstFrames()
{
    if (m_firstFramesLookedAt == m_firstFrameReadiness)
        return;
    // Noted before the hooks run: if one of them adds or wakes a component, the counter moves past
    // this value and the next frame looks again.
    m_firstFramesLookedAt = m_firstFrameReadiness;
    std::size_t count = m_awaitingFirstFrame.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *m_awaitingFirstFrame[i];
        Entity& owner = component.Owner();
        if (owner.IsDestroyed())
            continue;
        if (!component.m_created || !owner.IsShown()) {
            // Waiting entries move to the front in their old order. With four entries of which two
            // still wait, kept ends at 2, entries 2 and 3 are erased, and those added during the
            // pass close up behind.
            m_awaitingFirstFrame[kept++] = &component;
            continue;
        }
        // Set even for a component without a first-frame hook, because TakesSteps refuses every
        // step until it is.
        component.m_hadFirstFrame = true;
        if (component.m_stepHooks & Component::FirstFrameHook)
            component.OnFirstFrame();
    }
    m_awaitingFirstFrame.erase(m_awaitingFirstFrame.begin() + static_cast<std::ptrdiff_t>(kept),
        m_awaitingFirstFrame.begin() + static_cast<std::ptrdiff_t>(count));
}

bool Runtime::TakesSteps(const Component& component)
{
    const Entity& owner = component.Owner();
    return component.m_hadFirstFrame && owner.IsShown() && !owner.IsDestroyed();
}

// Objects are freed only at the end of the frame, so every pointer in the list stays good meanwhile.
void Runtime::RunStep(std::vector<Component*>& list, void (Component::*hook)())
{
    // The count is fixed so that components added by a hook are left out of this pass, and the
    // list is indexed because such an addition may move its storage.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *list[i];
        if (TakesSteps(component))
            (component.*hook)();
    }
}

void Runtime::ForgetDestroyedComponents()
{
    auto destroyed = [](Component* component) { return component->Owner().IsDestroyed(); };
    for (auto* list : { &m_awaitingFirstFrame, &m_frameSteps, &m_fixedSteps, &m_lateSteps })
        std::erase_if(*list, destroyed);
}

void Runtime::Post(std::function<void()> event) { m_posted.push_back(std::move(event)); }

double Runtime::QuietFor() const
{
    // Posted events, scene loads and first frames all run in the next frame, whatever else happens.
    if (!m_posted.empty() || !m_loads.empty() || m_firstFramesLookedAt != m_firstFrameReadiness)
        return 0;
    // The shortest wait wins: routines quiet for 2.5 seconds, a component for 0.4 and a system for
    // 1 give 0.4. Components that take no steps at present are left out.
    double quiet = routines.QuietFor();
    for (const auto* list : { &m_frameSteps, &m_fixedSteps, &m_lateSteps })
        for (const Component* component : *list) {
            if (quiet <= 0)
                return 0;
            if (TakesSteps(*component))
                quiet = std::min(quiet, component->QuietFor());
        }
    // A system that does not override QuietFor answers 0, which brings the result down to 0 at
    // least.
    for (const FrameSystem* system : m_systems)
        quiet = std::min(quiet, system->QuietFor());
    return quiet;
}

void Runtime::AddFrameSystem(FrameSystem& system) { m_systems.push_back(&system); }

void Runtime::RemoveFrameSystem(FrameSystem& system) { std::erase(m_systems, &system); }

// Systems may come and go while they run: each pass goes over those there when it began, copied into
// a list kept from frame to frame, so that no frame allocates for it.
void Runtime::RunSystems(void (FrameSystem::*hook)())
{
    m_systemsThisPass.assign(m_systems.begin(), m_systems.end());
    for (FrameSystem* system : m_systemsThisPass)
        (system->*hook)();
}

void Runtime::RunFrame(double realSeconds)
{
    clock.Advance(realSeconds);
    pointer.Sample();
    std::vector<std::function<void()>> posted;
    // An event posted by one of these events lands in the emptied m_posted and runs in the next
    // frame.
    posted.swap(m_posted);
    for (auto& event : posted)
        event();
    ui.Process(pointer);
    RunSystems(&FrameSystem::BeforeSteps);

    RunFirstFrames();
    RunStep(m_frameSteps, &Component::OnFrame);
    routines.ResumeReady();

    m_fixedLag += clock.gameDelta;
    // What is left over carries into the next frame: if a step were 0.02, a lag of 0.05 would run
    // two steps and keep 0.01. The small tolerance counts a lag that rounding left just short of a
    // whole step.
    while (m_fixedLag + 1e-9 >= Clock::FixedStep) {
        m_fixedLag -= Clock::FixedStep;
        RunStep(m_fixedSteps, &Component::OnFixedStep);
        RunSystems(&FrameSystem::AfterFixedStep);
    }

    RunStep(m_lateSteps, &Component::OnLateStep);
    RunSystems(&FrameSystem::AtFrameEnd);
    // Loads come before the flush, so the objects a new scene replaces are freed in this same
    // frame.
    AdvanceLoads();
    FlushDestroyed();
}

}
