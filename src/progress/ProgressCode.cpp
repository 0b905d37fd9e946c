/*
 * Packs a progress snapshot into one line of text, reads such a line back and joins two snapshots.
 * MakeProgressCode and ReadProgressCode mirror each other: records to JSON to base64url on the way
 * out, and on the way in the mark, the letters and the digest are checked before the JSON is
 * parsed. MergeProgress works on plain snapshots and returns a new one, so nothing here writes to
 * the store.
 */
#include "progress/ProgressCode.h"
#include "core/ContentDigest.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace brimoza {

namespace {
constexpr std::string_view Base64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t LeaderboardSize = 10;

std::string ToBase64Url(const std::string& bytes)
{
    std::string text;
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        // Bytes enter from the right and leave from the left in groups of six; older bits that
        // shift out of the 32 have already been written. The byte 77 (01001101) gives 010011 = 19,
        // "T", and leaves the two bits 01.
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += Base64Url[(bits >> count) & 63];
        }
    }
    // Leftover bits are filled with zeros on the right: 01 becomes 010000 = 16, so the byte 77
    // ends as "TQ". No padding sign is added, and the decoder would refuse one.
    if (count > 0)
        text += Base64Url[(bits << (6 - count)) & 63];
    return text;
}

std::optional<std::string> FromBase64Url(std::string_view text)
{
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (char letter : text) {
        std::size_t value = Base64Url.find(letter);
        if (value == std::string_view::npos)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        // "TQ" brings 19 and 16, twelve bits in all: the upper eight give 77 again, and the four
        // filler bits are left over and dropped.
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 255);
        }
    }
    return bytes;
}

// Highest level first, the shorter time among equal levels: the leaderboard's own order.
bool Better(const OfflineScore& a, const OfflineScore& b)
{
    return a.Level != b.Level ? a.Level > b.Level : a.Time < b.Time;
}

bool SameRun(const OfflineScore& a, const OfflineScore& b)
{
    // Comparing the times exactly works across a code, because FloatToJson writes a finite float
    // so that it reads back as the same value.
    return a.PlayerName == b.PlayerName && a.Level == b.Level && a.Time == b.Time;
}
}

std::string MakeProgressCode(const ProgressSnapshot& snapshot)
{
    // Made an object explicitly: without any settings a plain Json would stay null, and
    // ReadProgressCode insists on an object.
    Json settings = Json::object();
    for (const auto& [key, value] : snapshot.settings)
        settings[key] = value;
    std::string json = Json { { "PlayerData", snapshot.player.ToJson() },
        { "OfflineLeaderboard", snapshot.leaderboard.ToJson() }, { "settings", settings } }
                           .dump();
    return ProgressCodeMark + ToBase64Url(json) + "." + ContentDigest(json);
}

std::optional<ProgressSnapshot> ReadProgressCode(const std::string& text)
{
    std::string code;
    for (char letter : text)
        if (!std::isspace(static_cast<unsigned char>(letter)))
            code += letter;
    std::string_view mark = ProgressCodeMark;
    if (!code.starts_with(mark))
        return std::nullopt;
    std::size_t dot = code.rfind('.');
    // The mark is 9 long and ends in a dot at index 8. A code without a second dot finds that one,
    // and 8 < 9 refuses it, which also keeps the length computed below from wrapping around.
    if (dot < mark.size())
        return std::nullopt;
    std::optional<std::string> json = FromBase64Url(std::string_view(code).substr(mark.size(), dot - mark.size()));
    // The digest is compared before parsing, so altered JSON is turned away even if it would still
    // parse.
    if (!json || ContentDigest(*json) != code.substr(dot + 1))
        return std::nullopt;
    try {
        Json object = ParseRecordText(*json);
        ProgressSnapshot snapshot;
        auto player = object.find("PlayerData");
        auto board = object.find("OfflineLeaderboard");
        auto settings = object.find("settings");
        if (player == object.end() || !player->is_object() || board == object.end() || !board->is_object()
            || settings == object.end() || !settings->is_object())
            return std::nullopt;
        snapshot.player = PlayerData::FromJson(*player);
        snapshot.leaderboard = OfflineLeaderboard::FromJson(*board);
        for (const auto& [key, value] : settings->items()) {
            if (!value.is_number_integer())
                return std::nullopt;
            int number = 0;
            // ReadField adds the range check: an integer too large for int throws and the whole
            // code is refused.
            ReadField(*settings, key.c_str(), number);
            snapshot.settings[key] = number;
        }
        return snapshot;
    } catch (const UnreadableRecord&) {
        return std::nullopt;
    }
}

ProgressSnapshot MergeProgress(const ProgressSnapshot& mine, const ProgressSnapshot& imported)
{
    ProgressSnapshot merged = mine;
    class PlayerData& player = merged.player;
    for (const Level& theirs : imported.player.LevelsProperty) {
        // Levels are matched by number, and the two results are joined field by field: completed
        // with 1 star here and not completed with 3 stars there gives completed with 3 stars.
        auto own = std::find_if(player.LevelsProperty.begin(), player.LevelsProperty.end(),
            [&](const Level& level) { return level.LN == theirs.LN; });
        if (own == player.LevelsProperty.end()) {
            player.LevelsProperty.push_back(theirs);
            continue;
        }
        own->iC = own->iC || theirs.iC;
        own->TS = std::max(own->TS, theirs.TS);
    }
    std::stable_sort(player.LevelsProperty.begin(), player.LevelsProperty.end(),
        [](const Level& a, const Level& b) { return a.LN < b.LN; });
    for (const Ball& theirs : imported.player.Balls)
        if (std::none_of(player.Balls.begin(), player.Balls.end(), [&](const Ball& ball) { return ball.id == theirs.id; }))
            player.Balls.push_back(theirs);
    std::stable_sort(player.Balls.begin(), player.Balls.end(), [](const Ball& a, const Ball& b) { return a.id < b.id; });
    // Checked after the balls are joined, so a ball owned on either side counts. If the imported
    // choice is owned by neither, the current choice stays.
    bool chosenOwned = std::any_of(player.Balls.begin(), player.Balls.end(),
        [&](const Ball& ball) { return ball.id == imported.player.CB; });
    if (chosenOwned)
        player.CB = imported.player.CB;
    // The larger count and not the sum, so importing the same code again adds no hints: 3 and 7
    // give 7 each time.
    player.Hints = std::max(player.Hints, imported.player.Hints);
    player.AR = player.AR || imported.player.AR;

    std::vector<OfflineScore>& scores = merged.leaderboard.scores;
    for (const OfflineScore& theirs : imported.leaderboard.scores)
        if (std::none_of(scores.begin(), scores.end(), [&](const OfflineScore& score) { return SameRun(score, theirs); }))
            scores.push_back(theirs);
    // Sorted before the cut, so the weakest runs are the ones that go: 8 and 6 runs with 2 shared
    // make 12, and the last 2 are dropped. The sort is stable, so among equal runs the player's
    // own stay ahead of the imported ones.
    std::stable_sort(scores.begin(), scores.end(), Better);
    if (scores.size() > LeaderboardSize)
        scores.resize(LeaderboardSize, scores.front());

    // On a key both sides have, the imported value wins; keys found only in the player's own
    // settings stay.
    for (const auto& [key, value] : imported.settings)
        merged.settings[key] = value;
    return merged;
}

}
