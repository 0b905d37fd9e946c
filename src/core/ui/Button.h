#pragma once
#include "core/ui/Image.h"
#include <functional>
#include <vector>

namespace brimoza {

// A tap is a press and a release on the same button. Listeners wired by the scene stay for the
// button's life; listeners added at run time can be cleared all at once.
class Button : public Image {
public:
    bool interactable { true };

    void WireFromScene(std::function<void()> listener) { m_sceneListeners.push_back(std::move(listener)); }
    void AddTapListener(std::function<void()> listener) { m_runtimeListeners.push_back(std::move(listener)); }
    void ClearTapListeners() { m_runtimeListeners.clear(); }
    virtual void Tap();

private:
    std::vector<std::function<void()>> m_sceneListeners;
    std::vector<std::function<void()>> m_runtimeListeners;
};

}
