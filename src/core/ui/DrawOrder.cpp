#include "core/ui/DrawOrder.h"
#include "core/Entity.h"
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

// The objects that carry a canvas, in the order they were made. Asked for several times a frame (the
// pointer test, drawing) of a runtime with maybe thousands of objects, so looked for again only after
// objects were made, freed or given components.
const std::vector<std::pair<Canvas*, Entity*>>& CanvasObjects(const Runtime& runtime)
{
    static std::vector<std::pair<Canvas*, Entity*>> found;
    static std::uint64_t foundIn = 0, foundAt = 0;
    if (foundIn == runtime.Id() && foundAt == runtime.StructureVersion())
        return found;
    found.clear();
    for (auto& entity : runtime.Entities())
        if (Canvas* canvas = entity->Get<Canvas>())
            found.emplace_back(canvas, entity.get());
    foundIn = runtime.Id();
    foundAt = runtime.StructureVersion();
    return found;
}
}

void ForEachInDrawOrder(const Runtime& runtime, const std::function<void(Entity&)>& visit)
{
    std::vector<std::pair<int, Entity*>> canvases;
    for (auto [canvas, entity] : CanvasObjects(runtime))
        if (!entity->IsDestroyed() && entity->IsShown())
            canvases.emplace_back(canvas->order, entity);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases)
        VisitTree(*root, visit);
}

}
