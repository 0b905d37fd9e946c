#pragma once
// The settings panel's way to take progress to another device and back: Export hands the player a
// progress code (the clipboard, and a file: in the data folder on a desktop, a download in a
// browser); Import takes one in (the clipboard or that file on a desktop, a paste box in a browser)
// and merges it with what this device holds (MergeProgress). A damaged code changes nothing and
// says so. The imported settings (language, sound, music, less motion) replace this device's; the
// tutorial counts as passed when it was passed on either.
#include "core/Component.h"
#include "i18n/EnglishText.h"
#include <string>
#include <vector>

namespace brimoza {

class ProgressTransfer : public Component {
public:
    static constexpr const char* FileName = "brimoza-progress.txt";

    static ProgressTransfer* Instance();

    // The code of the progress as stored now.
    static std::string ProgressCode();

    void Export();
    void Import();
    // The step of Import once the text is in: a whole code is merged, stored and applied, and the
    // menu is shown again with it; anything else is refused with a message.
    void ImportCode(const std::string& text);

private:
    void Tell(const std::vector<EnglishText>& keys, const std::string& detail);
};

}
