#include "core/platform/TextTransfer.h"
#include <cstdlib>
#include <emscripten.h>

namespace brimoza {

namespace {
// A download of the text, and a copy through a hidden text box: unlike the asynchronous clipboard
// API, that copy says at once whether it worked. It runs on the frame right after the player's tap,
// which browsers still count as the player's doing.
EM_JS(bool, DownloadAndCopy, (const char* textAddress, const char* nameAddress), {
    var text = UTF8ToString(textAddress);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text + '\n'], { type: 'text/plain' }));
    link.download = UTF8ToString(nameAddress);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    var box = document.createElement('textarea');
    box.value = text;
    box.setAttribute('readonly', "");
    box.style.position = 'fixed';
    box.style.opacity = '0';
    document.body.appendChild(box);
    box.select();
    var copied = false;
    try {
        copied = document.execCommand('copy');
    } catch (error) {
        console.warn('Brimoza: cannot copy the progress code: ' + error);
    }
    box.remove();
    return copied;
});

// The text pasted, or null when the player closed the box.
EM_JS(char*, AskForText, (const char* questionAddress), {
    var answer = window.prompt(UTF8ToString(questionAddress), "");
    if (answer === null) return 0;
    var size = lengthBytesUTF8(answer) + 1;
    var text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});
}

TextHandedOut HandOutText(const std::string& text, const std::string& fileName, const std::optional<std::filesystem::path>&)
{
    TextHandedOut out;
    out.copied = DownloadAndCopy(text.c_str(), fileName.c_str());
    out.file = fileName;
    return out;
}

// The paste box is the one way in: reading the clipboard needs a permission prompt of its own.
TextTakenIn TakeInText(const std::string&, const std::string&, const std::optional<std::filesystem::path>&,
    const std::string& askWith)
{
    TextTakenIn in;
    char* answer = AskForText(askWith.c_str());
    if (!answer) {
        in.cancelled = true;
        return in;
    }
    in.text = std::string(answer);
    std::free(answer);
    if (in.text->find_first_not_of(" \t\r\n") == std::string::npos) {
        in.text.reset();
        in.cancelled = true;
    }
    return in;
}

}
