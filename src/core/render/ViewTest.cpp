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

void ViewTest::Track(SpriteRenderer& renderer) { m_renderers.push_back(HandleTo(renderer)); }

bool ViewTest::DeliverLeaving()
{
    std::erase_if(m_renderers, [](const Handle<SpriteRenderer>& renderer) { return !renderer; });
    const Camera* camera = MainCamera(m_runtime);
    // First every renderer's new state, then the hooks: an object hears once however many of its
    // sprites left, and a hook may make renderers, which moves the list.
    std::vector<Entity*> leaving;
    std::optional<WorldRect> view;
    if (camera)
        view = camera->View();
    for (const Handle<SpriteRenderer>& handle : m_renderers) {
        SpriteRenderer& renderer = *handle.Get();
        // The bounds of a sprite whose object cannot hear it leave are nobody's business: most
        // sprites are still walls, and this test runs every frame.
        if (!renderer.Owner().HearsLeftView())
            continue;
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
