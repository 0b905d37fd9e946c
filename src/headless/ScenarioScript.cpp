/*
 * Turns the text of a scenario into a list of checked commands plus a list of error messages,
 * without running anything. Text is taken line by line: the comment is cut off, the leading word
 * or "expect" pair is looked up in a table, and the reader function found there fills one command
 * from the remaining words. Whatever the reader leaves over is an error too. A bad line adds a
 * message instead of a command and parsing goes on, so one pass reports many mistakes. A script
 * with errors can still hold the commands of its good lines, so callers must check its validity
 * before using them.
 */
#include "headless/ScenarioScript.h"
#include "core/Utf8.h"
#include "core/platform/TextFile.h"
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>

namespace brimoza {

namespace {
// Must agree with ScenarioRunner::FrameSeconds, or a wait would last a different time than the
// script asks for.
constexpr int FramesPerSecond = 60;

// The carriage return counts as blank so that a file with CRLF line ends, split at the line feed,
// leaves no stray character on its last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads one line left to right: words split at blanks, or all that is left after one blank, so a
// text to compare keeps any further blanks it starts with.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : m_text(text)
    {
    }

    // Returns an empty view once nothing is left, which readers take as a missing argument. It
    // stops on the blank after the word and leaves it unread, for Rest to drop.
    std::string_view Word()
    {
        while (m_position < m_text.size() && IsBlank(m_text[m_position]))
            ++m_position;
        std::size_t start = m_position;
        while (m_position < m_text.size() && !IsBlank(m_text[m_position]))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    // Drops a single blank, the one that ended the word before. With two blanks after Title in
    // "expect text Title  Hi", the text comes out as " Hi" with one blank in front.
    std::string_view Rest()
    {
        if (m_position < m_text.size() && IsBlank(m_text[m_position]))
            ++m_position;
        std::string_view rest = m_text.substr(m_position);
        m_position = m_text.size();
        return rest;
    }

    // Looks ahead without moving, so an optional argument can be tested for and then still be
    // read.
    bool AtEnd() const { return Trimmed(m_text.substr(m_position)).empty(); }

private:
    // A view, not a copy: the line must outlive the reader and every word taken from it.
    std::string_view m_text;
    std::size_t m_position { 0 };
};

// Accepts a word only if all of it is the number: "12x" stops at the x and "1.5" read as an int
// stops at the point, so both fail. A number out of the type's range fails as well. The value may
// have been changed even when this returns false.
template <class Number>
bool ReadNumber(std::string_view word, Number& value)
{
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    bool whole = error == std::errc {} && end == word.data() + word.size();
    // from_chars takes "inf" and "nan" as valid floating point numbers; neither is usable as a
    // time, a point or an angle.
    if constexpr (std::is_floating_point_v<Number>)
        whole = whole && std::isfinite(value);
    return whole;
}

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Each reader fills the command from the words after the command's own and returns what is wrong
// with them, or nothing.
using ArgumentReader = std::string (*)(LineReader&, ScenarioCommand&);

// Extra words are not its concern: ParseLine rejects whatever a reader leaves unread.
std::string NoArguments(LineReader&, ScenarioCommand&) { return {}; }

// Stores the wait as frames, rounded to the nearest: 0.5 gives 30, 0.01 gives 0.6 and so 1, and
// 0.005 gives 0.3 and so 0.
std::string Seconds(LineReader& reader, ScenarioCommand& command)
{
    std::string_view word = reader.Word();
    double seconds = 0;
    if (word.empty())
        return "missing SECONDS";
    if (!ReadNumber(word, seconds) || seconds < 0)
        return Quoted(word) + " is not a number of seconds";
    double frames = std::round(seconds * FramesPerSecond);
    // Has to come before the cast, since converting a double that does not fit in an int is
    // undefined behaviour.
    if (frames > std::numeric_limits<int>::max())
        return Quoted(word) + " seconds is too long a wait";
    command.number = static_cast<int>(frames);
    return {};
}

// `what` is the argument's name as the usage line writes it, for the message when the word is
// missing. A refused word may still have been stored in `value`; that does no harm because
// ParseLine discards the command.
std::string WholeNumber(LineReader& reader, int& value, std::string_view what, bool mayBeNegative)
{
    std::string_view word = reader.Word();
    if (word.empty())
        return "missing " + std::string(what);
    if (!ReadNumber(word, value) || (value < 0 && !mayBeNegative))
        return Quoted(word) + " is not a " + (mayBeNegative ? "whole number" : "whole number of 0 or more");
    return {};
}

std::string FrameCount(LineReader& reader, ScenarioCommand& command)
{
    return WholeNumber(reader, command.number, "N", false);
}

std::string SceneNumber(LineReader& reader, ScenarioCommand& command)
{
    return WholeNumber(reader, command.number, "N", true);
}

// A scene change to a number: a scene's index or a level's, and whether it may show an interstitial.
std::string NumberThenInterstitial(LineReader& reader, ScenarioCommand& command, std::string_view what, std::string_view after)
{
    if (std::string error = WholeNumber(reader, command.number, what, false); !error.empty())
        return error;
    std::string_view flag = reader.Word();
    // An empty flag means the word was left out, which is allowed. Any other word is refused here,
    // so a misspelt "interstitial" cannot pass for a plain load.
    if (!flag.empty() && flag != "interstitial")
        return "expected \"interstitial\" or nothing after the " + std::string(after) + ", not " + Quoted(flag);
    command.interstitial = !flag.empty();
    return {};
}

std::string SceneLoad(LineReader& reader, ScenarioCommand& command)
{
    return NumberThenInterstitial(reader, command, "INDEX", "index");
}

std::string LevelLoad(LineReader& reader, ScenarioCommand& command)
{
    return NumberThenInterstitial(reader, command, "N", "level");
}

std::string ScreenPoint(LineReader& reader, ScenarioCommand& command)
{
    // Reads x, then y. Comparing the pointer tells which of the two the message should name.
    // Negative coordinates are accepted.
    for (float* coordinate : { &command.point.x, &command.point.y }) {
        std::string_view word = reader.Word();
        if (word.empty())
            return coordinate == &command.point.x ? "missing X" : "missing Y";
        if (!ReadNumber(word, *coordinate))
            return Quoted(word) + " is not a number";
    }
    return {};
}

// Takes the whole rest of the line, so a name may contain blanks.
std::string RestAsName(LineReader& reader, ScenarioCommand& command)
{
    command.name = reader.Rest();
    return command.name.empty() ? "missing NAME" : std::string();
}

std::string RestAsText(LineReader& reader, ScenarioCommand& command)
{
    command.text = reader.Rest();
    return command.text.empty() ? "missing TEXT" : std::string();
}

// The first argument ends at a blank because another follows it. A widget whose name has blanks
// can therefore be given to "expect shown", which reads the rest of the line, but not to "expect
// text".
std::string WordThenRest(LineReader& reader, ScenarioCommand& command, const char* word, const char* rest)
{
    command.name = reader.Word();
    if (command.name.empty())
        return "missing " + std::string(word);
    command.text = reader.Rest();
    return command.text.empty() ? "missing " + std::string(rest) : std::string();
}

std::string NameThenText(LineReader& reader, ScenarioCommand& command)
{
    return WordThenRest(reader, command, "NAME", "TEXT");
}

std::string KeyThenValue(LineReader& reader, ScenarioCommand& command)
{
    return WordThenRest(reader, command, "KEY", "VALUE");
}

std::string PngFile(LineReader& reader, ScenarioCommand& command)
{
    command.name = reader.Rest();
    if (command.name.empty())
        return "missing FILE.png";
    // Compared exactly: ".png" and ".PNG" pass, a mixed ".Png" does not.
    std::string extension = std::filesystem::path(command.name).extension().string();
    if (extension != ".png" && extension != ".PNG")
        return Quoted(command.name) + " does not end in .png";
    return {};
}

std::string JsonFile(LineReader& reader, ScenarioCommand& command)
{
    command.name = reader.Rest();
    if (command.name.empty())
        return "missing FILE.json";
    if (std::filesystem::path(command.name).extension() != ".json")
        return Quoted(command.name) + " does not end in .json";
    return {};
}

std::string AimDirection(LineReader& reader, ScenarioCommand& command)
{
    std::string_view word = reader.Word();
    if (word.empty())
        return "missing DEGREES";
    if (!ReadNumber(word, command.degrees))
        return Quoted(word) + " is not a number of degrees";
    // The default hold in frames, kept when nothing follows the angle: "aim 45" holds for 5
    // frames, "aim 45 12" for 12, and "aim 45 0" is refused below.
    command.number = 5;
    if (reader.AtEnd())
        return {};
    if (std::string error = WholeNumber(reader, command.number, "FRAMES", false); !error.empty())
        return error;
    return command.number > 0 ? std::string() : "hold the aim for at least 1 frame";
}

std::string EventAndLevel(LineReader& reader, ScenarioCommand& command)
{
    command.name = reader.Word();
    if (command.name.empty())
        return "missing EVENT";
    return WholeNumber(reader, command.number, "LEVEL", true);
}

std::string NameThenColour(LineReader& reader, ScenarioCommand& command)
{
    command.name = reader.Word();
    if (command.name.empty())
        return "missing NAME";
    for (int& channel : command.colour) {
        if (std::string error = WholeNumber(reader, channel, "R G B", false); !error.empty())
            return error;
        // Checking the upper bound is enough, as WholeNumber has already refused negative values.
        if (channel > 255)
            return std::to_string(channel) + " is not a colour channel from 0 to 255";
    }
    return {};
}

// One row of the command table: `words` is the exact key to look up, `read` parses what follows
// it, and `usage` is shown in error messages.
struct CommandForm {
    std::string_view words;
    ScenarioStep step;
    ArgumentReader read;
    std::string_view usage;
};

// A new command needs a row here to be recognised. Order affects just the listing in the
// unknown-command message. A key of two words works only if it starts with "expect", because
// ParseLine joins a second word for no other command.
constexpr std::array Forms {
    CommandForm { "wait", ScenarioStep::Wait, Seconds, "wait SECONDS" },
    CommandForm { "frames", ScenarioStep::Frames, FrameCount, "frames N" },
    CommandForm { "tap", ScenarioStep::Tap, RestAsName, "tap NAME" },
    CommandForm { "press", ScenarioStep::Press, ScreenPoint, "press X Y" },
    CommandForm { "move", ScenarioStep::Move, ScreenPoint, "move X Y" },
    CommandForm { "release", ScenarioStep::Release, NoArguments, "release" },
    CommandForm { "cancel", ScenarioStep::Cancel, NoArguments, "cancel" },
    CommandForm { "load", ScenarioStep::Load, SceneLoad, "load INDEX [interstitial]" },
    CommandForm { "level", ScenarioStep::LoadLevel, LevelLoad, "level N [interstitial]" },
    CommandForm { "widgets", ScenarioStep::Widgets, NoArguments, "widgets" },
    CommandForm { "screenshot", ScenarioStep::Screenshot, PngFile, "screenshot FILE.png" },
    CommandForm { "expect scene", ScenarioStep::ExpectScene, SceneNumber, "expect scene N" },
    CommandForm { "expect log", ScenarioStep::ExpectLog, RestAsText, "expect log TEXT" },
    CommandForm { "expect no-log", ScenarioStep::ExpectNoLog, RestAsText, "expect no-log TEXT" },
    CommandForm { "expect pref", ScenarioStep::ExpectPref, KeyThenValue, "expect pref KEY VALUE" },
    CommandForm { "expect shown", ScenarioStep::ExpectShown, RestAsName, "expect shown NAME" },
    CommandForm { "expect hidden", ScenarioStep::ExpectHidden, RestAsName, "expect hidden NAME" },
    CommandForm { "expect text", ScenarioStep::ExpectText, NameThenText, "expect text NAME TEXT" },
    CommandForm { "aim", ScenarioStep::Aim, AimDirection, "aim DEGREES [FRAMES]" },
    CommandForm { "launch-hint", ScenarioStep::LaunchHint, NoArguments, "launch-hint" },
    CommandForm { "expect analytics", ScenarioStep::ExpectAnalytics, EventAndLevel, "expect analytics EVENT LEVEL" },
    CommandForm { "set-pref", ScenarioStep::SetPref, KeyThenValue, "set-pref KEY VALUE" },
    CommandForm { "expect interactable", ScenarioStep::ExpectInteractable, RestAsName, "expect interactable NAME" },
    CommandForm { "expect not-interactable", ScenarioStep::ExpectNotInteractable, RestAsName, "expect not-interactable NAME" },
    CommandForm { "expect colour", ScenarioStep::ExpectColour, NameThenColour, "expect colour NAME R G B" },
    CommandForm { "where", ScenarioStep::Where, RestAsName, "where NAME" },
    CommandForm { "where-hint", ScenarioStep::WhereHint, NoArguments, "where-hint" },
    CommandForm { "save-replay", ScenarioStep::SaveReplay, JsonFile, "save-replay FILE.json" },
    CommandForm { "wait-online", ScenarioStep::WaitOnline, NoArguments, "wait-online" },
};

// The match is exact and case-sensitive; null means there is no such command. The pointer is into
// the constant table, so it stays valid.
const CommandForm* FindForm(std::string_view words)
{
    for (const CommandForm& form : Forms)
        if (form.words == words)
            return &form;
    return nullptr;
}

std::string KnownCommands()
{
    std::string known;
    for (const CommandForm& form : Forms)
        known += (known.empty() ? "" : ", ") + std::string(form.usage);
    return known;
}

// A line is echoed in its error up to this many characters: enough to find it, and a line of
// megabytes does not flood the terminal.
constexpr std::size_t ShownCharacters = 200;

std::string Shown(std::string_view source) { return ClippedUtf8(source, ShownCharacters); }

// Enough to fix a script by; a file of garbage must not print a screen for every line of it.
constexpr std::size_t ShownErrors = 20;
}

// Past the limit messages are counted but not kept. With 25 malformed lines, 20 messages are
// stored and Parse adds one saying "and 5 more".
void ScenarioScript::AddError(std::string message)
{
    if (m_errors.size() < ShownErrors)
        m_errors.push_back(std::move(message));
    else
        ++m_errorsNotShown;
}

// An unreadable file still yields a script object, with no commands and one error, so callers
// handle it through IsValid like a malformed script.
ScenarioScript ScenarioScript::Load(const std::filesystem::path& file)
{
    TextFileRead read = ReadTextFile(file);
    if (!read.text) {
        ScenarioScript unreadable;
        unreadable.m_file = file.string();
        unreadable.m_errors.push_back("Cannot read the script " + file.string() + ": it " + read.error);
        return unreadable;
    }
    return Parse(file.string(), *read.text);
}

ScenarioScript ScenarioScript::Parse(std::string file, std::string_view text)
{
    ScenarioScript script;
    script.m_file = std::move(file);
    int line = 0;
    while (!text.empty()) {
        // On a last line without a line feed `end` is npos: substr then takes all that is left,
        // and the next statement empties `text` to end the loop.
        std::size_t end = text.find('\n');
        // Blank and comment lines are counted too, so the numbers match those in an editor.
        script.ParseLine(++line, text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (script.m_errorsNotShown > 0)
        script.m_errors.push_back(script.m_file + ": and " + std::to_string(script.m_errorsNotShown) + " more malformed lines");
    return script;
}

void ScenarioScript::ParseLine(int line, std::string_view text)
{
    // The cut is made at the first # wherever it stands, so no name or expected text can contain
    // one. Trimming also means that an expected text cannot end in blanks.
    std::string_view source = Trimmed(text.substr(0, text.find('#')));
    if (source.empty())
        return;
    ScenarioCommand command;
    command.line = line;
    command.source = source;
    LineReader reader(source);
    std::string words(reader.Word());
    // The pair is joined with one space however many blanks the script has between them, to match
    // the table's keys. A lone "expect" stays as it is and is reported as unknown.
    if (words == "expect")
        if (std::string_view what = reader.Word(); !what.empty())
            words += " " + std::string(what);
    std::string where = m_file + ":" + std::to_string(line) + ": ";
    const CommandForm* form = FindForm(words);
    if (!form) {
        AddError(where + "unknown command " + Quoted(ClippedUtf8(words, ShownCharacters)) + " in " + Quoted(Shown(source)) + "; the commands are "
            + KnownCommands());
        return;
    }
    command.step = form->step;
    std::string problem = form->read(reader, command);
    // Catches surplus words such as "release now". The reader's own complaint goes first, because
    // after a failure the unread words say little.
    if (problem.empty() && !reader.AtEnd())
        problem = "unexpected " + Quoted(Trimmed(reader.Rest())) + " at the end";
    if (!problem.empty()) {
        AddError(where + ClippedUtf8(problem, 2 * ShownCharacters) + " in " + Quoted(Shown(source)) + "; write: " + std::string(form->usage));
        return;
    }
    // Reached only by a line read without a problem, so the list holds no half-filled commands.
    m_commands.push_back(std::move(command));
}

}
