/*
 * Sends a text out by clipboard and file, and takes one back from either. Going out, both ways are
 * tried; coming in, the file is looked for only when the clipboard holds no marked text.
 */
#include "core/platform/TextTransfer.h"
#include "core/platform/TextFile.h"
#include <SDL.h>
#include <system_error>

namespace brimoza {

TextHandedOut HandOutText(const std::string& text, const std::string& fileName,
    const std::optional<std::filesystem::path>& folder)
{
    TextHandedOut out;
    // Without a window (the headless runner) SDL has no clipboard to offer.
    out.copied = SDL_SetClipboardText(text.c_str()) == 0;
    std::string fileProblem = "no data folder to keep a file in";
    if (folder) {
        std::filesystem::path file = *folder / fileName;
        fileProblem = ReplaceFileContent(file, text + "\n");
        if (fileProblem.empty())
            out.file = file.string();
        else
            fileProblem = file.string() + ": " + fileProblem;
    }
    // One way that worked is enough, so a single failure goes unreported.
    if (!out.copied && out.file.empty())
        out.problem = std::string("the clipboard: ") + SDL_GetError() + "; " + fileProblem;
    return out;
}

TextTakenIn TakeInText(const std::string& mark, const std::string& fileName,
    const std::optional<std::filesystem::path>& folder, const std::string&)
{
    TextTakenIn in;
    if (char* clipboard = SDL_GetClipboardText()) {
        std::string text(clipboard);
        SDL_free(clipboard);
        std::size_t start = text.find_first_not_of(" \t\r\n");
        // A blank clipboard must stop at the npos test, since compare throws on a start past the
        // end. Leading blanks are skipped for the test only; the text is returned with them.
        if (start != std::string::npos && text.compare(start, mark.size(), mark) == 0) {
            in.text = text;
            return in;
        }
    }
    if (!folder)
        return in;
    std::filesystem::path file = *folder / fileName;
    std::error_code error;
    // Set before the existence check, so a missing file is still named, without a reason.
    in.lookedIn = file.string();
    if (!std::filesystem::exists(file, error))
        return in;
    TextFileRead read = ReadTextFile(file);
    in.text = read.text;
    if (!in.text)
        in.lookedIn += " (" + read.error + ")";
    return in;
}

}
