#pragma once
// What the SDK remembers about this install, in a small file of its own next to the game's data (the
// game's key-value store belongs to the game). Without a data folder it lasts for the run only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace brimoza {

class AdInstallState {
public:
    using Report = std::function<void(const std::string& line)>;

    AdInstallState(std::optional<std::filesystem::path> dataDir, Report report);

    bool PrivacyDialogShown() const { return m_privacyDialogShown; }
    void MarkPrivacyDialogShown();

private:
    void Read();
    void Write();

    std::optional<std::filesystem::path> m_file;
    Report m_report;
    bool m_privacyDialogShown { false };
};

}
