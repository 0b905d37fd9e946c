/*
 * Loads the player record and the leaderboard from the key-value store on demand, holds one of
 * each per runtime and writes a record back whole when a change is reported. An accessor asks its
 * Held slot first and LoadClass second. A missing key leads straight to a fresh record, an
 * unreadable one goes through KeepUnreadable on the way. Player record writes obey the batch
 * count, leaderboard writes do not.
 */
#include "progress/DataSaver.h"
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "progress/SetAsideValues.h"

namespace brimoza {

namespace {
// The records belong to one run of the game: a new runtime (a new run in tests and tools) loads
// them afresh from its own store.
template <class Record>
struct Held {
    std::optional<Record> record;
    std::uint64_t runtime { 0 };

    Record* Get()
    {
        // A record from an earlier runtime is dropped here, so a reference obtained under that
        // runtime must not be used afterwards.
        if (runtime != World().Id())
            record.reset();
        return record ? &*record : nullptr;
    }
    Record& Hold(Record fresh)
    {
        runtime = World().Id();
        record = std::move(fresh);
        return *record;
    }
};

Held<PlayerData> g_playerData;
Held<OfflineLeaderboard> g_offlineLeaderboard;

// Whether this run set a record aside, so that the player is told.
struct SetAsideThisRun {
    std::uint64_t runtime { 0 };
} g_setAside;

int g_batches { 0 };
bool g_playerDataHeldBack { false };
}

DataSaver::Batch::Batch() { ++g_batches; }

DataSaver::Batch::~Batch()
{
    // With two nested batches, the inner end takes the count from 2 to 1 and writes nothing; the
    // outer end reaches 0 and writes once, if a change was held back.
    if (--g_batches > 0 || !g_playerDataHeldBack)
        return;
    g_playerDataHeldBack = false;
    OnPlayerDataValueChanged();
}

template <class Record>
void DataSaver::SaveClass(const Record& record, const std::string& key)
{
    World().Store().SetString(key, record.ToJson().dump());
}

// Only a missing key is a first run: whatever else is stored there is the player's and does not read.
template <class Record>
std::optional<Record> DataSaver::LoadClass(const std::string& key)
{
    KeyValueStore& store = World().Store();
    if (store.UnreadableBytes(key))
        throw UnreadableRecord("its bytes are not text");
    if (!store.HasKey(key))
        return std::nullopt;
    if (store.HoldsInt(key))
        throw UnreadableRecord("it is the number " + std::to_string(store.GetInt(key)) + ", not text");
    std::string text = store.GetString(key, "");
    if (text.empty())
        throw UnreadableRecord("its text is empty");
    return Record::FromJson(ParseRecordText(text));
}

void DataSaver::KeepUnreadable(const std::string& key, const std::string& reason)
{
    // This has to run before the fresh record is saved, because that save goes to the same key and
    // replaces what was stored there.
    std::string keptKey = SetAsideValue(World().Store(), key);
    g_setAside.runtime = World().Id();
    World().Log().Write("Stored " + key + " does not read back (" + reason + "); kept it under \"" + keptKey
        + "\" and started afresh");
}

bool DataSaver::SetAsideThisRun() { return Runtime::Exists() && g_setAside.runtime == World().Id(); }

PlayerData& DataSaver::PlayerData()
{
    if (auto* held = g_playerData.Get())
        return *held;
    try {
        if (auto stored = LoadClass<class PlayerData>(PlayerDataKey))
            return g_playerData.Hold(std::move(*stored));
    } catch (const UnreadableRecord& error) {
        KeepUnreadable(PlayerDataKey, error.what());
    }
    // The record is held before anything is added, because AddLevel and AddBall save through
    // OnPlayerDataValueChanged, which writes only a held record. The word "class" is needed
    // because the static method of the same name hides the type here.
    class PlayerData& fresh = g_playerData.Hold({ .CB = 0, .AR = false, .Hints = 3, .LevelsProperty = {}, .Balls = {} });
    fresh.AddLevel(Level(1));
    fresh.AddBall(Ball(0));
    return fresh;
}

OfflineLeaderboard& DataSaver::OfflineLeaderboard()
{
    if (auto* held = g_offlineLeaderboard.Get())
        return *held;
    try {
        if (auto stored = LoadClass<class OfflineLeaderboard>(OfflineLeaderboardKey))
            return g_offlineLeaderboard.Hold(std::move(*stored));
    } catch (const UnreadableRecord& error) {
        KeepUnreadable(OfflineLeaderboardKey, error.what());
    }
    class OfflineLeaderboard& fresh = g_offlineLeaderboard.Hold({});
    SaveClass(fresh, OfflineLeaderboardKey);
    return fresh;
}

bool DataSaver::HasOldData()
{
    try {
        // Reads the store directly, so asking neither creates a fresh record nor sets an
        // unreadable one aside.
        return LoadClass<class PlayerData>(PlayerDataKey).has_value();
    } catch (const UnreadableRecord&) {
        return false;
    }
}

void DataSaver::OnPlayerDataValueChanged()
{
    if (g_batches > 0) {
        g_playerDataHeldBack = true;
        return;
    }
    if (auto* held = g_playerData.Get())
        SaveClass(*held, PlayerDataKey);
}

// Goes through the accessor, so a leaderboard not yet held is loaded or created before it is
// written.
void DataSaver::OnOfflineLeaderboardValueChanged() { SaveClass(OfflineLeaderboard(), OfflineLeaderboardKey); }

}
