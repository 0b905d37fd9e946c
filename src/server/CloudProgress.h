#pragma once
// A player's progress as the cloud keeps it, and how a device's copy joins it.
//
// The record is the game's own PlayerData, field for field, except for its hint count: a count
// cannot be merged (two devices that each bought one hint and spent one would lose or double one
// however their counts were joined), so every device reports how many hints it has earned and
// spent in all since it first synced, and the count is the starting hints plus everything earned
// less everything spent. A device's totals only grow, so joining keeps the larger of each: the join
// gives the same whatever order devices sync in, and a sync sent twice changes nothing.
#include "progress/PlayerData.h"
#include <map>
#include <string>
#include <variant>

namespace brimoza::server {

struct HintTotals {
    int earned { 0 };
    int spent { 0 };
    bool operator==(const HintTotals&) const = default;
};

struct CloudProgress {
    PlayerData player;
    std::map<std::string, HintTotals> hintsByDevice;
};

inline constexpr std::size_t MostDevices = 32;

// Every level at the better outcome of the two (completed in either, the more stars), every ball
// owned in either, the incoming device's chosen ball when it is owned, adverts removed in either,
// each device's hint totals at their larger, and the hint count worked out from all of them.
CloudProgress MergeCloudProgress(const CloudProgress& stored, const CloudProgress& incoming);

// The form kept in the database, and read back from it.
std::string StoredText(const CloudProgress& progress);
CloudProgress ReadStoredText(const std::string& text);

struct BadSync {
    std::string message;
};

// What a device sends: {"device": ID, "PlayerData": {...}, "hints": {"earned": N, "spent": N}}, as a
// CloudProgress holding that one device; or what is wrong with it, named by its field.
std::variant<CloudProgress, BadSync> ReadSync(const Json& body);

}
