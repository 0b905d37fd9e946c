#include "menu/URLOpener.h"
#include "core/platform/WebAddress.h"
#include "panels/InformationPanel.h"

namespace brimoza {

// Where no browser can be started, the player is told so with the address, to open it elsewhere.
void URLOpener::OpenURL(const std::string& URL)
{
    OpenWebAddress(URL, *this, [URL] {
        InformationPanel* panel = InformationPanel::Instance();
        if (!panel)
            return;
        panel->ShowKeyedMessage(EnglishText::NoBrowser);
        panel->InformationText(panel->InformationText() + "\n" + URL);
    });
}

}
