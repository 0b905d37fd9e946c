/*
 * Merges the progress sent by a device into the stored record, and converts both to and from JSON.
 * Hints are earned and spent on several devices, so a single count could not be merged; running
 * totals are kept per device and the count is worked out from them. ReadSync turns a request into
 * a CloudProgress with one device, MergeCloudProgress joins it to the stored one, and StoredText
 * and ReadStoredText are the two directions of storage. A bad request comes back as a BadSync
 * value, while a bad stored record throws.
 */
#include "server/CloudProgress.h"
#include "progress/ProgressCode.h"
#include <algorithm>

namespace brimoza::server {

namespace {
// The refusal text in ReadSync spells out the 64, so the two change together.
constexpr std::size_t LongestDeviceId = 64;

// Starts from the hints of a new player and adds each device's balance. Devices with 5 earned and
// 2 spent, and 1 earned and 3 spent, add 3 and -2, one more than at the start.
int HintCount(const std::map<std::string, HintTotals>& hintsByDevice)
{
    long long count = PlayerData {}.Hints;
    for (const auto& [device, totals] : hintsByDevice)
        count += static_cast<long long>(totals.earned) - totals.spent;
    // Clamped after the whole sum, so one device's deficit can still be covered by another's
    // surplus.
    return static_cast<int>(std::clamp<long long>(count, 0, PlayerData::MostHints));
}

bool IsDeviceId(const std::string& text)
{
    // Ranges are spelled out instead of using isalnum, which depends on the locale and is
    // undefined for negative char values.
    return !text.empty() && text.size() <= LongestDeviceId && std::all_of(text.begin(), text.end(), [](char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9')
            || letter == '-' || letter == '_';
    });
}

Json TotalsToJson(const HintTotals& totals) { return Json { { "earned", totals.earned }, { "spent", totals.spent } }; }

HintTotals TotalsFromJson(const Json& object)
{
    HintTotals totals;
    ReadField(object, "earned", totals.earned, 0, PlayerData::MostHints);
    ReadField(object, "spent", totals.spent, 0, PlayerData::MostHints);
    return totals;
}
}

CloudProgress MergeCloudProgress(const CloudProgress& stored, const CloudProgress& incoming)
{
    ProgressSnapshot mine { stored.player, {}, {} };
    ProgressSnapshot theirs { incoming.player, {}, {} };
    CloudProgress merged { MergeProgress(mine, theirs).player, stored.hintsByDevice };
    for (const auto& [device, totals] : incoming.hintsByDevice) {
        HintTotals& kept = merged.hintsByDevice[device];
        // The larger total wins, so a repeated or late sync is not counted twice. With 5 earned
        // and 2 spent stored, an older 4 and 1 changes nothing, and a newer 7 and 3 replaces both.
        kept.earned = std::max(kept.earned, totals.earned);
        kept.spent = std::max(kept.spent, totals.spent);
    }
    // Replaces whatever count MergeProgress chose, and must come after the loop, when the totals
    // are final.
    merged.player.Hints = HintCount(merged.hintsByDevice);
    return merged;
}

std::string StoredText(const CloudProgress& progress)
{
    Json devices = Json::object();
    for (const auto& [device, totals] : progress.hintsByDevice)
        devices[device] = TotalsToJson(totals);
    return Json { { "PlayerData", progress.player.ToJson() }, { "hintsByDevice", devices } }.dump();
}

CloudProgress ReadStoredText(const std::string& text)
{
    Json object = ParseRecordText(text);
    auto player = object.find("PlayerData");
    auto devices = object.find("hintsByDevice");
    // The comparisons with end() come first in each pair, since an iterator at the end must not be
    // dereferenced.
    if (player == object.end() || !player->is_object() || devices == object.end() || !devices->is_object())
        throw UnreadableRecord("a stored progress record lacks its PlayerData or hintsByDevice");
    CloudProgress progress { PlayerData::FromJson(*player), {} };
    for (const auto& [device, totals] : devices->items()) {
        if (!totals.is_object())
            throw UnreadableRecord("a stored device's hints are not an object");
        progress.hintsByDevice[device] = TotalsFromJson(totals);
    }
    return progress;
}

std::variant<CloudProgress, BadSync> ReadSync(const Json& body)
{
    if (!body.is_object())
        return BadSync { "the body is not a JSON object" };
    auto device = body.find("device");
    if (device == body.end() || !device->is_string() || !IsDeviceId(device->get<std::string>()))
        return BadSync { "\"device\" must be 1 to 64 letters, digits, - or _" };
    auto player = body.find("PlayerData");
    if (player == body.end() || !player->is_object())
        return BadSync { "\"PlayerData\" must be the game's player record" };
    auto hints = body.find("hints");
    if (hints == body.end() || !hints->is_object())
        return BadSync { "\"hints\" must be {\"earned\": N, \"spent\": N}, this device's totals" };
    try {
        // The map gets exactly one entry, so a sync can raise the totals of the device it names
        // and no other.
        CloudProgress sync { PlayerData::FromJson(*player), { { device->get<std::string>(), TotalsFromJson(*hints) } } };
        if (sync.player.LevelsProperty.size() > static_cast<std::size_t>(Level::LastLevelNumber))
            return BadSync { "\"LevelsProperty\" lists more levels than the game has" };
        // Balls are numbered from 0, so there is one more of them than the last number: a LastBall
        // of 9 allows 10 entries.
        if (sync.player.Balls.size() > static_cast<std::size_t>(Ball::LastBall + 1))
            return BadSync { "\"Balls\" lists more balls than the game has" };
        if (sync.player.CB < 0 || sync.player.CB > Ball::LastBall)
            return BadSync { "\"CB\" is not a ball of the game" };
        return sync;
    } catch (const UnreadableRecord& problem) {
        // A player record that cannot be read is the sender's mistake here, so it becomes a
        // refusal instead of leaving as an exception.
        return BadSync { problem.what() };
    }
}

}
