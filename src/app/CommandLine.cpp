#include "app/CommandLine.h"
#include <array>
#include <charconv>

namespace brimoza {

namespace {
struct PrefsAction {
    std::string_view word;
    PrefsRequest::Action action;
    int operands;
};

constexpr std::array PrefsActions {
    PrefsAction { "get", PrefsRequest::Action::Get, 1 },
    PrefsAction { "set-int", PrefsRequest::Action::SetInt, 2 },
    PrefsAction { "set-string", PrefsRequest::Action::SetString, 2 },
    PrefsAction { "delete", PrefsRequest::Action::Delete, 1 },
};

const PrefsAction* FindPrefsAction(std::string_view word)
{
    for (const PrefsAction& action : PrefsActions)
        if (action.word == word)
            return &action;
    return nullptr;
}

class ArgumentParser {
public:
    explicit ArgumentParser(const std::vector<std::string>& arguments)
        : m_arguments(arguments)
    {
    }

    ParsedCommandLine Parse()
    {
        while (m_error.empty() && m_next < m_arguments.size())
            Take(m_arguments[m_next++]);
        if (m_error.empty())
            CheckCombination();
        return { m_options, m_error };
    }

private:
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
        else if (argument == "--write-hints")
            m_writeHints = true;
        else if (argument.starts_with("-"))
            m_error = "unknown option " + argument;
        else if (argument == "prefs" && !m_prefs && !m_checkLevels)
            m_prefs = true;
        else if (argument == "check-levels" && !m_prefs && !m_checkLevels)
            m_checkLevels = true;
        else if (m_prefs && !m_prefsAction)
            TakePrefsAction(argument);
        else
            m_error = "unexpected argument " + argument;
    }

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

    // The action's operands are taken as they are, so a stored text may itself look like an option.
    void TakePrefsAction(const std::string& word)
    {
        m_prefsAction = FindPrefsAction(word);
        if (!m_prefsAction) {
            m_error = "unknown prefs command " + word + " (get, set-int, set-string or delete)";
            return;
        }
        if (m_next + m_prefsAction->operands > m_arguments.size()) {
            m_error = "prefs " + word + " needs " + (m_prefsAction->operands == 1 ? "KEY" : "KEY and a value");
            return;
        }
        PrefsRequest& request = m_options.prefs;
        request.action = m_prefsAction->action;
        request.key = m_arguments[m_next++];
        if (m_prefsAction->operands == 2)
            TakePrefsValue(m_arguments[m_next++]);
    }

    void TakePrefsValue(const std::string& value)
    {
        PrefsRequest& request = m_options.prefs;
        if (request.action == PrefsRequest::Action::SetString) {
            request.text = value;
            return;
        }
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), request.number);
        if (error != std::errc {} || end != value.data() + value.size())
            m_error = "prefs set-int needs a whole number that fits 32 bits, not " + value;
    }

    void CheckCombination()
    {
        if (m_help)
            m_options.mode = CommandLine::Mode::Help;
        else if (m_writeHints && !m_checkLevels)
            m_error = "--write-hints goes with check-levels";
        else if (m_checkLevels && (m_headless || m_script || m_options.dataDir))
            m_error = "check-levels takes no other option than --write-hints";
        else if (m_checkLevels) {
            m_options.mode = CommandLine::Mode::CheckLevels;
            m_options.writeHints = m_writeHints;
        }
        else if (m_prefs && (m_headless || m_script))
            m_error = "prefs does not go with --headless or --script";
        else if (m_prefs)
            m_options.mode = CommandLine::Mode::Prefs;
        else if (m_headless != m_script.has_value())
            m_error = m_headless ? "--headless needs --script FILE" : "--script needs --headless";
        else if (m_headless)
            m_options.mode = CommandLine::Mode::Headless;
        if (m_script)
            m_options.script = *m_script;
    }

    const std::vector<std::string>& m_arguments;
    std::size_t m_next { 0 };
    CommandLine m_options;
    std::string m_error;
    std::optional<std::string> m_script;
    const PrefsAction* m_prefsAction { nullptr };
    bool m_help { false };
    bool m_headless { false };
    bool m_prefs { false };
    bool m_checkLevels { false };
    bool m_writeHints { false };
};
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) { return ArgumentParser(arguments).Parse(); }

std::string_view Usage()
{
    return "Usage:\n"
           "  brimoza [--data-dir DIR]                        play\n"
           "  brimoza --headless [--data-dir DIR] --script FILE\n"
           "                                                  run a scenario without a window\n"
           "  brimoza prefs [--data-dir DIR]                  print the stored preferences as JSON\n"
           "  brimoza prefs [--data-dir DIR] get KEY | set-int KEY N | set-string KEY TEXT | delete KEY\n"
           "  brimoza check-levels [--write-hints]            check every level file and play it along its hint\n"
           "  brimoza --help                                  show this\n"
           "The data folder defaults to $XDG_DATA_HOME/brimoza, else ~/.local/share/brimoza.\n";
}

}
