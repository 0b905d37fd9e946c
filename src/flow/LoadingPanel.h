#pragma once
#include "core/Animator.h"
#include "core/Component.h"
#include "core/ui/Image.h"

namespace brimoza {

// The full-screen overlay of the kept-alive UI layer. It hides scene changes (with its spinner) and
// panel swaps (without). Its look lives in its animator: "Open" covers the screen, "Close" uncovers it.
class LoadingPanel : public Component {
public:
    Handle<Animator> animator;
    Handle<Entity> RotatingImage;
    Handle<Image> loadingImageFilled;

    static LoadingPanel* Instance();

    void Open();
    void Close();
    // Either panel may be none or already destroyed; the overlay still covers and uncovers.
    void OpenAndClose(Handle<Entity> OpenPanel, Handle<Entity> ClosePanel);

    void OnFrame() override;
    // The progress image fills only while the spinner shows, up to full.
    double QuietFor() const override;

    static constexpr double CoverSeconds = 0.5;
    // How long "Close" takes to fade the overlay out.
    static constexpr double UncoverSeconds = 0.4;
    static constexpr double RevealSeconds = 0.1;
    // How long the progress image takes to fill while a scene loads.
    static constexpr double FillSeconds = 1.5;

private:
    bool IsFilling() const;
    Routine OpenAndCloseRoutine(Handle<Entity> OpenPanel, Handle<Entity> ClosePanel);
    void Fire(const char* trigger);
};

}
