#include "adsdk/AdInstallState.h"
#include "core/JsonSyntax.h"
#include "core/platform/TextFile.h"
#include <nlohmann/json.hpp>

namespace brimoza {

namespace {
constexpr const char* FileName = "adsdk-state.json";
constexpr const char* ShownField = "privacyDialogShown";
}

AdInstallState::AdInstallState(std::optional<std::filesystem::path> dataDir, Report report)
    : m_report(std::move(report))
{
    if (dataDir)
        m_file = *dataDir / FileName;
    Read();
}

// A broken file shows the dialog again: asking twice is better than never asking.
void AdInstallState::Read()
{
    std::error_code ignored;
    if (!m_file || !std::filesystem::exists(*m_file, ignored))
        return;
    TextFileRead read = ReadTextFile(*m_file);
    if (!read.text) {
        m_report("Cannot read " + m_file->string() + ": it " + read.error + "; the privacy dialog will show again");
        return;
    }
    JsonRead<nlohmann::json> parsed = ReadJson(*read.text);
    if (!parsed.value) {
        m_report(m_file->string() + " " + parsed.problem + "; the privacy dialog will show again");
        return;
    }
    const nlohmann::json& state = *parsed.value;
    auto shown = state.is_object() ? state.find(ShownField) : state.end();
    if (!state.is_object() || shown == state.end() || !shown->is_boolean()) {
        m_report(m_file->string() + ": field \"" + ShownField + "\" is missing or not true/false; the privacy dialog will show again");
        return;
    }
    m_privacyDialogShown = shown->get<bool>();
}

void AdInstallState::MarkPrivacyDialogShown()
{
    // Memory changes first, so the dialog counts as shown for this run even if the write fails.
    m_privacyDialogShown = true;
    Write();
}

void AdInstallState::Write()
{
    if (!m_file)
        return;
    // Replaced whole: a crash part-way leaves the old file, and a link put in its place is replaced
    // by the file, never followed to overwrite what it points to.
    std::string error = ReplaceFileContent(*m_file, nlohmann::json { { ShownField, m_privacyDialogShown } }.dump() + "\n");
    if (!error.empty())
        m_report("Cannot write " + m_file->string() + ": " + error + "; the privacy dialog will show again on the next start");
}

}
