/*
 * Turns the program's arguments into a CommandLine, or into one error text. The words are read
 * once from left to right, each option or prefs command pulling its own values from the shared
 * position m_next, and most of what is found is only noted. CheckCombination then judges the
 * whole, picks the mode and copies the notes into the options, which is why options may stand
 * before or after the command they belong to. The first error ends the work.
 */
#include "app/CommandLine.h"
#include "core/Utf8.h"
#include "online/ServerAddress.h"
#include <array>
#include <charconv>

namespace brimoza {

namespace {
// One prefs command: the word typed, the action it asks for and how many arguments after it belong
// to it (none, KEY, or KEY and a value).
struct PrefsAction {
    std::string_view word;
    PrefsRequest::Action action;
    int operands;
};

// A new row also needs its word in the error text of TakePrefsAction and in Usage, which are
// written out by hand.
constexpr std::array PrefsActions {
    PrefsAction { "get", PrefsRequest::Action::Get, 1 },
    PrefsAction { "set-int", PrefsRequest::Action::SetInt, 2 },
    PrefsAction { "set-string", PrefsRequest::Action::SetString, 2 },
    PrefsAction { "delete", PrefsRequest::Action::Delete, 1 },
    PrefsAction { "set-aside", PrefsRequest::Action::SetAside, 0 },
    PrefsAction { "restore", PrefsRequest::Action::Restore, 1 },
};

// The pointer leads into the constant table, so it may be kept for the whole run; null means the
// word is unknown.
const PrefsAction* FindPrefsAction(std::string_view word)
{
    for (const PrefsAction& action : PrefsActions)
        if (action.word == word)
            return &action;
    return nullptr;
}

// Good for one Parse: the position and the notes are not reset, and the arguments are held by
// reference, so they must outlive the parser.
class ArgumentParser {
public:
    explicit ArgumentParser(const std::vector<std::string>& arguments)
        : m_arguments(arguments)
    {
    }

    // On an error the options come back half filled, so the caller must look at the error first.
    ParsedCommandLine Parse()
    {
        while (m_error.empty() && m_next < m_arguments.size())
            Take(m_arguments[m_next++]);
        if (m_error.empty())
            CheckCombination();
        return { m_options, m_error };
    }

private:
    // Words starting with "-" are settled before commands, so a level or replay file cannot begin
    // with one. Once a command is chosen, another command word counts as its argument: "replay
    // solve" replays a file called solve, while "check-levels solve" ends as an unexpected
    // argument.
    void Take(const std::string& argument)
    {
        if (argument == "--help" || argument == "-h")
            m_help = true;
        else if (argument == "--headless")
            m_headless = true;
        else if (argument == "--data-dir")
            TakeValue(argument, m_options.dataDir);
        else if (argument == "--script")
            TakeValue(argument, m_script);
        else if (argument == "--server")
            TakeServer(argument);
        else if (argument == "--write-hints")
            m_writeHints = true;
        else if (argument == "--write-replays")
            TakeValue(argument, m_replayDir);
        else if (argument == "--step")
            TakeValue(argument, m_step);
        else if (argument == "--jobs")
            TakeValue(argument, m_jobs);
        else if (argument == "--json")
            m_json = true;
        else if (argument.starts_with("-"))
            m_error = "unknown option " + argument;
        else if (argument == "prefs" && !Command())
            m_prefs = true;
        else if (argument == "check-levels" && !Command())
            m_checkLevels = true;
        else if (argument == "solve" && !Command())
            m_solve = true;
        else if (argument == "replay" && !Command())
            m_replay = true;
        else if (m_prefs && !m_prefsAction)
            TakePrefsAction(argument);
        else if (m_solve)
            m_options.solve.levels.push_back(argument);
        else if (m_replay && !m_replayFile)
            m_replayFile = argument;
        else
            m_error = "unexpected argument " + argument;
    }

    // Each command is noted only while this is false, so at most one of the four is ever set.
    bool Command() const { return m_prefs || m_checkLevels || m_solve || m_replay; }

    // The optional doubles as the mark that the option was already given. Any text that is not
    // empty is taken as the value, even one that looks like an option: "--script --headless" names
    // a file called --headless.
    template <class Value>
    void TakeValue(const std::string& option, std::optional<Value>& value)
    {
        if (value)
            m_error = option + " is given twice";
        else if (m_next >= m_arguments.size() || m_arguments[m_next].empty())
            m_error = option + " needs a value";
        else
            value = m_arguments[m_next++];
    }

    void TakeServer(const std::string& option)
    {
        TakeValue(option, m_options.server);
        // Without a value the server is still empty and must not be dereferenced; when given
        // twice, that error should stand.
        if (m_error.empty())
            if (std::optional<std::string> problem = ServerUrlProblem(*m_options.server))
                m_error = option + " " + *problem;
    }

    // The action's operands are taken as they are, so a stored text may itself look like an option.
    void TakePrefsAction(const std::string& word)
    {
        m_prefsAction = FindPrefsAction(word);
        if (!m_prefsAction) {
            m_error = "unknown prefs command " + word + " (get, set-int, set-string, delete, set-aside or restore)";
            return;
        }
        // m_next is already past the action's word. For "prefs set-int KEY" it is 2, and 2 + 2
        // exceeds the 3 arguments, so the reads below never run off the end.
        if (m_next + m_prefsAction->operands > m_arguments.size()) {
            m_error = "prefs " + word + " needs " + (m_prefsAction->operands == 1 ? "KEY" : "KEY and a value");
            return;
        }
        PrefsRequest& request = m_options.prefs;
        request.action = m_prefsAction->action;
        if (m_prefsAction->operands == 0)
            return;
        request.key = m_arguments[m_next++];
        // The store keeps keys and texts as UTF-8; other bytes would come back unreadable.
        if (!IsUtf8(request.key)) {
            m_error = "prefs " + word + " needs a KEY in UTF-8; the one given has bytes that are not";
            return;
        }
        if (m_prefsAction->operands == 2)
            TakePrefsValue(m_arguments[m_next++]);
    }

    void TakePrefsValue(const std::string& value)
    {
        PrefsRequest& request = m_options.prefs;
        if (request.action == PrefsRequest::Action::SetString) {
            request.text = value;
            if (!IsUtf8(value))
                m_error = "prefs set-string needs TEXT in UTF-8; the text given has bytes that are not";
            return;
        }
        // from_chars stops at the first character that does not fit, so "12x" yields 12 without an
        // error; comparing the end with the text's end is what refuses it.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), request.number);
        if (error != std::errc {} || end != value.data() + value.size())
            m_error = "prefs set-int needs a whole number that fits 32 bits, not " + value;
    }

    // A number that is all of the text and within the range, or an error naming the option.
    template <class Number>
    void TakeNumber(const std::string& option, const std::string& text, Number low, Number high, Number& number)
    {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The range test is negated as a whole so that "nan", which from_chars accepts for a
        // float, is refused too: each comparison with it is false.
        if (error != std::errc {} || end != text.data() + text.size() || !(number >= low && number <= high))
            m_error = option + " needs a number from " + Format(low) + " to " + Format(high) + ", not " + text;
    }

    template <class Number>
    static std::string Format(Number number)
    {
        // to_string gives a float six decimals: 0.01 comes as 0.010000 and is cut to 0.01, and
        // 45.000000 is cut to "45." and then 45. Whole numbers have no point and keep their zeros.
        std::string text = std::to_string(number);
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
        }
        return text;
    }

    // Step and jobs stay text until here, where they are known to go with solve. One that was not
    // given leaves the default in the options.
    void CheckSolve()
    {
        m_options.mode = CommandLine::Mode::Solve;
        m_options.solve.json = m_json;
        if (m_step)
            TakeNumber("--step", *m_step, 0.01f, 45.0f, m_options.solve.step);
        // Skipped after a bad step, so that the first complaint is the one reported.
        if (m_jobs && m_error.empty())
            TakeNumber("--jobs", *m_jobs, 1, 1024, m_options.solve.jobs);
    }

    void CheckReplay()
    {
        if (!m_replayFile)
            m_error = "replay needs FILE";
        else if (m_step || m_jobs || m_headless || m_script || m_options.dataDir || m_writeHints || m_replayDir)
            m_error = "replay takes no other option than --json";
        m_options.mode = CommandLine::Mode::Replay;
        m_options.replayFile = m_replayFile.value_or("");
        m_options.json = m_json;
    }

    // One branch runs, and their order matters. Help wins over any clash, replay comes before the
    // solve options because it shares --json with them, and what matches no branch keeps the
    // default mode, which is playing.
    void CheckCombination()
    {
        bool solveOptions = m_step || m_jobs || m_json;
        if (m_help)
            m_options.mode = CommandLine::Mode::Help;
        else if (m_options.server && (m_replay || m_solve || m_checkLevels || m_prefs))
            m_error = "--server goes only with playing, in a window or --headless";
        else if (m_replay)
            CheckReplay();
        else if (solveOptions && !m_solve)
            m_error = "--step and --jobs go with solve, --json with solve or replay";
        else if (m_solve && (m_headless || m_script || m_options.dataDir || m_writeHints || m_replayDir))
            m_error = "solve takes no other options than --step, --jobs and --json";
        else if (m_solve)
            CheckSolve();
        else if ((m_writeHints || m_replayDir) && !m_checkLevels)
            m_error = "--write-hints and --write-replays go with check-levels";
        else if (m_checkLevels && (m_headless || m_script || m_options.dataDir))
            m_error = "check-levels takes no other options than --write-hints and --write-replays";
        else if (m_checkLevels) {
            m_options.mode = CommandLine::Mode::CheckLevels;
            m_options.writeHints = m_writeHints;
            if (m_replayDir)
                m_options.replayDir = *m_replayDir;
        } else if (m_prefs && (m_headless || m_script))
            m_error = "prefs does not go with --headless or --script";
        else if (m_prefs)
            m_options.mode = CommandLine::Mode::Prefs;
        else if (m_headless != m_script.has_value())
            m_error = m_headless ? "--headless needs --script FILE" : "--script needs --headless";
        else if (m_headless)
            m_options.mode = CommandLine::Mode::Headless;
        // A script without --headless has by now set an error, unless help was asked for, so
        // copying it here cannot change another mode.
        if (m_script)
            m_options.script = *m_script;
    }

    const std::vector<std::string>& m_arguments;
    // Index of the next unread argument; Parse moves it on before Take runs, so a value is found
    // right at it.
    std::size_t m_next { 0 };
    CommandLine m_options;
    std::string m_error;
    // Kept apart from m_options because CheckCombination must know whether the option was given at
    // all, not just its text.
    std::optional<std::string> m_script;
    const PrefsAction* m_prefsAction { nullptr };
    bool m_help { false };
    bool m_headless { false };
    bool m_prefs { false };
    bool m_checkLevels { false };
    bool m_writeHints { false };
    bool m_solve { false };
    bool m_replay { false };
    std::optional<std::string> m_replayDir;
    std::optional<std::string> m_replayFile;
    bool m_json { false };
    std::optional<std::string> m_step;
    std::optional<std::string> m_jobs;
};
}

// The result holds copies, so nothing in it depends on the temporary parser.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) { return ArgumentParser(arguments).Parse(); }

// The view is over a literal and stays valid for the whole run.
std::string_view Usage()
{
    return "Usage:\n"
           "  brimoza [--data-dir DIR] [--server URL]         play\n"
           "  brimoza --headless [--data-dir DIR] [--server URL] --script FILE\n"
           "                                                  run a scenario without a window\n"
           "  brimoza prefs [--data-dir DIR]                  print the stored preferences as JSON\n"
           "  brimoza prefs [--data-dir DIR] get KEY | set-int KEY N | set-string KEY TEXT | delete KEY\n"
           "  brimoza prefs [--data-dir DIR] set-aside | restore KEY\n"
           "                                                  list what the game kept aside, put a kept value back\n"
           "  brimoza check-levels [--write-hints] [--write-replays DIR]\n"
           "                                                  check every level file and play it along its hint\n"
           "  brimoza solve [FILE|NUMBER ...] [--step DEGREES] [--jobs N] [--json]\n"
           "                                                  play levels at every launch angle and report the winning ones\n"
           "  brimoza replay FILE [--json]                    play a replay again and say what it proves\n"
           "  brimoza --help                                  show this\n"
           "The data folder defaults to $XDG_DATA_HOME/brimoza, else ~/.local/share/brimoza.\n"
           "The server (http://HOST:PORT) is --server's, else the data folder's server.json's.\n";
}

}
