#include "core/render/ViewTest.h"
#include "core/render/SpriteRenderer.h"
#include <algorithm>
#include <memory>
#include <optional>

namespace brimoza {

namespace {
// A hook may hide or destroy objects a pass has already looked at, so the test looks again; a few
// passes settle any chain the game makes, and a hook that keeps showing and hiding cannot hang the
// frame.
constexpr int MostPasses = 4;

void TellLeftView(Entity& entity)
{
    const auto components = entity.Components();
    for (const auto& component : components)
        if (component->HasBeenCreated())
            component->OnLeftView();
}
}

ViewTest& Runtime::Views()
{
    if (!m_views) {
        m_views = std::make_shared<ViewTest>(*this);
        AddFrameSystem(*m_views);
    }
    return *m_views;
}

void ViewTest::AtFrameEnd()
{
    for (int pass = 0; pass < MostPasses && DeliverLeaving(); ++pass) { }
}

double ViewTest::QuietFor() const
{
    for (const Handle<SpriteRenderer>& handle : m_listeners)
        if (const SpriteRenderer* live = handle.Get(); live && live->m_wasInView)
            return 0;
    return QuietForever;
}

void ViewTest::Track(SpriteRenderer& renderer)
{
    m_renderers.push_back(HandleTo(renderer));
    // A renderer wakes when its object is first shown, which leaves the structure version alone.
    m_listenersFoundAt = NotFound;
}

// The renderers whose objects hear them leave, in the order they were tracked. Only a component
// joining an object can make one hear, and that moves the structure version on.
void ViewTest::FindListeners()
{
    if (m_listenersFoundAt == m_runtime.StructureVersion())
        return;
    m_listenersFoundAt = m_runtime.StructureVersion();
    std::erase_if(m_renderers, [](const Handle<SpriteRenderer>& renderer) { return !renderer; });
    m_listeners.clear();
    for (const Handle<SpriteRenderer>& handle : m_renderers)
        if (handle->Owner().HearsLeftView())
            m_listeners.push_back(handle);
}

bool ViewTest::DeliverLeaving()
{
    FindListeners();
    const Camera* camera = MainCamera(m_runtime);
    // First every renderer's new state, then the hooks: an object hears once however many of its
    // sprites left, and a hook may make renderers, which moves the list.
    std::vector<Entity*> leaving;
    std::optional<WorldRect> view;
    if (camera)
        view = camera->View();
    // The bounds of a sprite whose object cannot hear it leave are nobody's business: most sprites
    // are still walls, and this test runs every frame.
    for (const Handle<SpriteRenderer>& handle : m_listeners) {
        SpriteRenderer* live = handle.Get();
        if (!live)
            continue;
        SpriteRenderer& renderer = *live;
        bool inView = view && renderer.SeenIn(*view);
        if (renderer.m_wasInView && !inView && std::find(leaving.begin(), leaving.end(), &renderer.Owner()) == leaving.end())
            leaving.push_back(&renderer.Owner());
        renderer.m_wasInView = inView;
    }
    for (Entity* entity : leaving)
        TellLeftView(*entity);
    return !leaving.empty();
}

}
