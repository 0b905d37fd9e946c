#include "core/render/ViewTest.h"
#include "core/render/SpriteRenderer.h"
#include <memory>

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

bool ViewTest::DeliverLeaving()
{
    bool delivered = false;
    const Camera* camera = MainCamera(m_runtime);
    // By index: a hook may make objects, which moves the list.
    for (std::size_t i = 0; i < m_runtime.Entities().size(); ++i) {
        Entity& entity = *m_runtime.Entities()[i];
        bool left = false;
        for (const auto& component : entity.Components())
            if (auto* renderer = dynamic_cast<SpriteRenderer*>(component.get())) {
                bool inView = renderer->SeenBy(camera);
                left = left || (renderer->m_wasInView && !inView);
                renderer->m_wasInView = inView;
            }
        if (left) {
            TellLeftView(entity);
            delivered = true;
        }
    }
    return delivered;
}

}
