#pragma once
// The gateway to the two stored records. Each is loaded on first use and kept for the rest of the
// run; callers change it in place and then report the change, which writes the record whole.
// A stored record that does not read back is never overwritten silently: what was stored is kept
// under a key of its own (SetAsideValues.h) before a fresh record takes its place.
#include "progress/OfflineLeaderboard.h"
#include "progress/PlayerData.h"
#include <optional>
#include <string>

namespace brimoza {

class DataSaver {
public:
    DataSaver() = delete;

    static class PlayerData& PlayerData();
    static class OfflineLeaderboard& OfflineLeaderboard();
    static bool HasOldData();
    static void OnPlayerDataValueChanged();
    static void OnOfflineLeaderboardValueChanged();
    // True once this run has found a stored record that does not read back and kept it aside.
    static bool SetAsideThisRun();

    // While one lives, the player record's changes are held back and written once when the last
    // one ends: the changes of one outcome reach the store together or not at all.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static constexpr const char* PlayerDataKey = "PlayerData";
    static constexpr const char* OfflineLeaderboardKey = "OfflineLeaderboard";

private:
    template <class Record>
    static void SaveClass(const Record& record, const std::string& key);
    template <class Record>
    static std::optional<Record> LoadClass(const std::string& key);
    static void KeepUnreadable(const std::string& key, const std::string& reason);
};

}
