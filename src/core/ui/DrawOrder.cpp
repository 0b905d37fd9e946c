#include "core/ui/DrawOrder.h"
#include "core/Runtime.h"
#include "core/ui/Widget.h"
#include <algorithm>

namespace brimoza {

namespace {
void VisitTree(Entity& entity, const std::function<void(Entity&)>& visit)
{
    if (!entity.IsShownSelf() || entity.IsDestroyed())
        return;
    visit(entity);
    for (Entity* child : entity.Children())
        VisitTree(*child, visit);
}
}

void ForEachInDrawOrder(const Runtime& runtime, const std::function<void(Entity&)>& visit)
{
    std::vector<std::pair<int, Entity*>> canvases;
    for (auto& entity : runtime.Entities())
        if (Canvas* canvas = entity->Get<Canvas>(); canvas && !entity->IsDestroyed() && entity->IsShown())
            canvases.emplace_back(canvas->order, entity.get());
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases)
        VisitTree(*root, visit);
}

}
