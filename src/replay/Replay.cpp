/*
 * Turns a replay into its JSON text and back. ReplayText writes a header, then the attempts;
 * ReadReplay parses the text, checks the header, and hands each attempt to ReadAttempt, which
 * passes the launch and the pauses to readers of their own. One refusal string goes down through
 * them, and once it is set no replay is given back. Floats travel as their raw bits. Both
 * directions take the check over whole attempts, so a field added only to the writing would be
 * covered by the check yet silently lost on reading.
 */
#include "replay/Replay.h"
#include "core/ContentDigest.h"
#include "core/JsonSyntax.h"
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace brimoza {

namespace {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* Mark = "brimoza";
constexpr std::size_t LongestLevelName = 64;
constexpr int MostBalls = 64;
// The game divides the aim by its length; whatever it held is a direction within rounding.
constexpr float DirectionTolerance = 1e-4f;

// Both directions use this one table: AttemptEndName goes from kind to name, ReadAttempt from name
// to kind. The refusal in ReadAttempt spells the names out by hand and has to follow a change
// here.
constexpr std::array<std::pair<AttemptEnd, std::string_view>, 4> EndNames { {
    { AttemptEnd::Won, "won" },
    { AttemptEnd::Failed, "failed" },
    { AttemptEnd::Restarted, "restarted" },
    { AttemptEnd::Left, "left" },
} };

// These two ends need a launch and a ball state in the file; for the other two the launch may be
// missing, and a ball state is neither written nor looked at.
bool Decided(AttemptEnd end) { return end == AttemptEnd::Won || end == AttemptEnd::Failed; }

// Reads the fields of one JSON object, naming each in what it refuses: the first refusal stands.
class Fields {
public:
    // Holds references to the object and the refusal, so both must outlive it; the path is its own
    // copy. Readers of nested objects are given the same refusal string.
    Fields(const Json& object, std::string path, std::string& refusal)
        : m_object(object)
        , m_path(std::move(path))
        , m_refusal(refusal)
    {
    }

    std::string Name(const std::string& field) const { return m_path.empty() ? field : m_path + "." + field; }

    const Json* Find(const std::string& field, bool required) const
    {
        auto found = m_object.find(field);
        if (found != m_object.end())
            return &*found;
        if (required)
            Refuse(field, "is missing");
        return nullptr;
    }

    void Refuse(const std::string& field, const std::string& why) const
    {
        if (m_refusal.empty())
            m_refusal = Name(field) + " " + why;
    }

    std::optional<int> Whole(const std::string& field, int low, int high, bool required = true) const
    {
        const Json* value = Find(field, required);
        if (!value)
            return std::nullopt;
        // The bounds are compared with the JSON number before it becomes an int, so 5000000000 is
        // refused rather than wrapped into range. 3.0 is refused too, since it parses as a float.
        if (!value->is_number_integer() || *value < low || *value > high) {
            Refuse(field, "is " + BriefJson(*value) + ", not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
            return std::nullopt;
        }
        return value->get<int>();
    }

    std::optional<std::string> Text(const std::string& field) const
    {
        const Json* value = Find(field, true);
        if (!value)
            return std::nullopt;
        if (!value->is_string()) {
            Refuse(field, "is " + BriefJson(*value) + ", not a text");
            return std::nullopt;
        }
        return value->get<std::string>();
    }

private:
    const Json& m_object;
    std::string m_path;
    std::string& m_refusal;
};

// The digest of the attempts as JSON with sorted keys and no spaces: however the file is laid out, an
// attempt changed by a single bit no longer matches it.
std::string AttemptsCheck(const Json& attempts) { return ContentDigest(attempts.dump()); }

bool IsDigest(const std::string& text)
{
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool IsLevelName(const std::string& name)
{
    return !name.empty() && name.size() <= LongestLevelName && name.ends_with(".json") && name.front() != '.'
        && name.find_first_of("/\\") == std::string::npos;
}

// Assigns the refusal directly when the value is no object, so it must be called while the refusal
// is still empty, as ReadAttempt does after its own stop. ReadPauses works the same way.
std::optional<ReplayLaunch> ReadLaunch(const Json& value, const std::string& path, std::string& refusal)
{
    if (!value.is_object()) {
        refusal = path + " is " + BriefJson(value) + ", not an object";
        return std::nullopt;
    }
    Fields fields(value, path, refusal);
    std::optional<int> step = fields.Whole("step", 1, MostReplaySteps);
    const Json* aim = fields.Find("aim", true);
    if (!step || !aim)
        return std::nullopt;
    if (!aim->is_array() || aim->size() != 2 || !(*aim)[0].is_string() || !(*aim)[1].is_string()) {
        fields.Refuse("aim", "is " + BriefJson(*aim) + ", not two floats' bits, such as [\"3f3504f3\", \"3f3504f3\"]");
        return std::nullopt;
    }
    std::optional<float> x = FloatFromBits((*aim)[0].get<std::string>());
    std::optional<float> y = FloatFromBits((*aim)[1].get<std::string>());
    // Eight hex digits can also spell an infinity or a NaN, such as 7f800000 for infinity. A NaN
    // would slip through the length test below, because a greater-than comparison with it is
    // false.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        fields.Refuse("aim", "is " + BriefJson(*aim) + ", not the bits of two finite floats, 8 hex digits each");
        return std::nullopt;
    }
    Vec2 direction { *x, *y };
    // (0.6, 0.8) has length 1 and passes; (0.6, 0.81) has length about 1.008 and is refused. The
    // floats are kept as read, not scaled to length 1, so that the launch stays the recorded one
    // bit for bit.
    if (std::fabs(direction.Length() - 1) > DirectionTolerance) {
        fields.Refuse("aim", "is no direction: its length is " + std::to_string(direction.Length()) + ", not 1");
        return std::nullopt;
    }
    return ReplayLaunch { *step, direction };
}

std::optional<std::vector<std::pair<int, int>>> ReadPauses(const Json& value, const std::string& path, int endStep, std::string& refusal)
{
    std::vector<std::pair<int, int>> pauses;
    if (!value.is_array() || value.size() > static_cast<std::size_t>(MostReplaySteps)) {
        refusal = path + " is " + BriefJson(value) + ", not a list of [paused, resumed] steps";
        return std::nullopt;
    }
    // Starting from 0 refuses negative steps; after that a pause may begin no earlier than the
    // last resume. After [10, 20] a pause [20, 25] passes and [19, 25] does not.
    int after = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& pause = value[i];
        std::string name = path + "[" + std::to_string(i) + "]";
        if (!pause.is_array() || pause.size() != 2 || !pause[0].is_number_integer() || !pause[1].is_number_integer()) {
            refusal = name + " is " + BriefJson(pause) + ", not [paused, resumed] steps";
            return std::nullopt;
        }
        int paused = pause[0].get<int>();
        int resumed = pause[1].get<int>();
        // Compares the JSON numbers, not the two ints above, so a step too large for an int is
        // refused before its narrowed copy is kept. A pause of no length, paused and resumed on
        // one step, passes.
        if (pause[0] < after || pause[1] < pause[0] || pause[1] > endStep) {
            refusal = name + " is " + BriefJson(pause) + ": a pause comes after the one before it, and is resumed after it was taken and by the attempt's end";
            return std::nullopt;
        }
        pauses.emplace_back(paused, resumed);
        after = resumed;
    }
    return pauses;
}

std::optional<ReplayAttempt> ReadAttempt(const Json& value, const std::string& path, std::string& refusal)
{
    if (!value.is_object()) {
        refusal = path + " is " + BriefJson(value) + ", not an object";
        return std::nullopt;
    }
    Fields fields(value, path, refusal);
    ReplayAttempt attempt;
    std::optional<std::string> level = fields.Text("level");
    if (level && !IsLevelName(*level))
        fields.Refuse("level", "is " + BriefJson(*level) + ", not a level file's name such as level06.json");
    std::optional<std::string> digest = fields.Text("digest");
    if (digest && !IsDigest(*digest))
        fields.Refuse("digest", "is " + BriefJson(*digest) + ", not 16 lowercase hex digits");
    std::optional<int> ball = fields.Whole("ball", 0, MostBalls - 1);
    std::optional<std::string> end = fields.Text("end");
    std::optional<int> endStep = fields.Whole("step", 0, MostReplaySteps);
    // The plain fields are all read before this one stop: Refuse keeps the first reason, so the
    // order of reading decides which is reported. Past it, each optional above holds a value,
    // which the dereferences below rely on.
    if (!refusal.empty())
        return std::nullopt;
    attempt.level = *level;
    attempt.digest = *digest;
    attempt.ball = *ball;
    attempt.endStep = *endStep;
    auto named = std::find_if(EndNames.begin(), EndNames.end(), [&](const auto& pair) { return pair.second == *end; });
    if (named == EndNames.end()) {
        fields.Refuse("end", "is " + BriefJson(*end) + ", not won, failed, restarted or left");
        return std::nullopt;
    }
    attempt.end = named->first;
    if (const Json* launch = fields.Find("launch", Decided(attempt.end))) {
        attempt.launch = ReadLaunch(*launch, fields.Name("launch"), refusal);
        if (!attempt.launch)
            return std::nullopt;
        if (attempt.launch->step > attempt.endStep) {
            fields.Refuse("launch.step", "is " + std::to_string(attempt.launch->step) + ", after the attempt ended on step " + std::to_string(attempt.endStep));
            return std::nullopt;
        }
    }
    if (const Json* pauses = fields.Find("pauses", false)) {
        std::optional<std::vector<std::pair<int, int>>> read = ReadPauses(*pauses, fields.Name("pauses"), attempt.endStep, refusal);
        if (!read)
            return std::nullopt;
        attempt.pauses = std::move(*read);
    }
    if (Decided(attempt.end)) {
        std::optional<std::string> state = fields.Text("ballState");
        if (state && !IsDigest(*state))
            fields.Refuse("ballState", "is " + BriefJson(*state) + ", not 16 lowercase hex digits");
        if (!refusal.empty())
            return std::nullopt;
        attempt.ballState = *state;
    }
    return attempt;
}
}

// Writes four bits at a time from the last digit back, so the highest bits come first: 1.0f gives
// "3f800000". The digits are lowercase because FloatFromBits takes no others.
std::string FloatBits(float value)
{
    std::array<char, 8> digits {};
    auto bits = std::bit_cast<std::uint32_t>(value);
    constexpr std::string_view Hex = "0123456789abcdef";
    for (int i = 7; i >= 0; --i, bits >>= 4)
        digits[static_cast<std::size_t>(i)] = Hex[bits & 15];
    return std::string(digits.begin(), digits.end());
}

std::optional<float> FloatFromBits(std::string_view text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    std::uint32_t bits = 0;
    // The result needs no check: the text is exactly 8 hex digits by now, and those fit the 32
    // bits without overflowing.
    std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    return std::bit_cast<float>(bits);
}

// An end on step 500 with pauses [100, 150] and [200, 210] gives 500 - 50 - 10 = 440. Pauses must
// not overlap, or steps would be taken off twice; ReadPauses holds a file to that.
int ClockSteps(const ReplayAttempt& attempt)
{
    int steps = attempt.endStep;
    for (const auto& [paused, resumed] : attempt.pauses)
        steps -= resumed - paused;
    return steps;
}

std::string_view AttemptEndName(AttemptEnd end)
{
    for (const auto& [kind, name] : EndNames)
        if (kind == end)
            return name;
    return "?";
}

// The ordered JSON keeps keys in the order they are set here, which becomes their order in the
// file. A replay without attempts still gives a text, but one that ReadReplay refuses.
std::string ReplayText(const Replay& replay)
{
    OrderedJson attempts = OrderedJson::array();
    for (const ReplayAttempt& attempt : replay.attempts) {
        OrderedJson entry { { "level", attempt.level }, { "digest", attempt.digest }, { "ball", attempt.ball } };
        if (attempt.launch)
            entry["launch"] = { { "step", attempt.launch->step },
                { "aim", { FloatBits(attempt.launch->direction.x), FloatBits(attempt.launch->direction.y) } } };
        if (!attempt.pauses.empty()) {
            OrderedJson pauses = OrderedJson::array();
            for (const auto& [paused, resumed] : attempt.pauses)
                pauses.push_back({ paused, resumed });
            entry["pauses"] = std::move(pauses);
        }
        entry["end"] = AttemptEndName(attempt.end);
        entry["step"] = attempt.endStep;
        if (Decided(attempt.end))
            entry["ballState"] = attempt.ballState;
        attempts.push_back(std::move(entry));
    }
    // One attempt a line: a speed run reads as the list of its levels.
    OrderedJson header { { "replay", Mark }, { "version", ReplayFormatVersion }, { "physics", ReplayPhysicsVersion },
        { "speedRun", replay.speedRun }, { "check", AttemptsCheck(Json(attempts)) } };
    // The check in the header is taken over a copy as plain Json, which sorts its keys, because
    // ReadReplay takes its own over attempts parsed into that type. A digest of the ordered form
    // would not match.
    std::string text = "{\n";
    for (const auto& [key, value] : header.items())
        text += "  " + OrderedJson(key).dump() + ": " + value.dump() + ",\n";
    text += "  \"attempts\": [\n";
    for (std::size_t i = 0; i < attempts.size(); ++i)
        text += "    " + attempts[i].dump() + (i + 1 < attempts.size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
}

ReplayRead ReadReplay(const std::string& text)
{
    JsonRead<Json> parsed = ReadJson(text);
    if (!parsed.value)
        return { std::nullopt, "it is not whole JSON (cut short or damaged): it " + parsed.problem };
    const Json& document = *parsed.value;
    // The object test must come first: nlohmann's value() throws on anything but an object.
    if (!document.is_object() || document.value("replay", Json()) != Mark)
        return { std::nullopt, "it is not a Brimoza replay (it has no \"replay\": \"brimoza\")" };
    std::string refusal;
    Fields fields(document, "", refusal);
    // A wrong version returns at once, before the later fields are looked at, so a file of another
    // format is refused for its version and not for a field it lays out otherwise. A missing or
    // malformed version is only noted here, and returned at the stop below.
    std::optional<int> version = fields.Whole("version", 0, INT32_MAX);
    if (version && *version != ReplayFormatVersion)
        return { std::nullopt, "it is a replay of format version " + std::to_string(*version) + "; this game reads version " + std::to_string(ReplayFormatVersion) };
    std::optional<int> physics = fields.Whole("physics", 0, INT32_MAX);
    if (physics && *physics != ReplayPhysicsVersion)
        return { std::nullopt, "it was recorded with physics version " + std::to_string(*physics) + "; this game's is " + std::to_string(ReplayPhysicsVersion) + ", where the same launch may fly otherwise" };
    const Json* speedRun = fields.Find("speedRun", true);
    if (speedRun && !speedRun->is_boolean())
        fields.Refuse("speedRun", "is " + BriefJson(*speedRun) + ", not true or false");
    const Json* attempts = fields.Find("attempts", true);
    if (attempts && (!attempts->is_array() || attempts->empty() || attempts->size() > MostReplayAttempts))
        fields.Refuse("attempts", "is " + BriefJson(*attempts) + ", not a list of 1 to " + std::to_string(MostReplayAttempts) + " attempts");
    std::optional<std::string> check = fields.Text("check");
    if (!refusal.empty())
        return { std::nullopt, refusal };
    Replay replay;
    replay.speedRun = speedRun->get<bool>();
    for (std::size_t i = 0; i < attempts->size(); ++i) {
        std::optional<ReplayAttempt> attempt = ReadAttempt((*attempts)[i], "attempts[" + std::to_string(i) + "]", refusal);
        if (!attempt)
            return { std::nullopt, refusal };
        replay.attempts.push_back(std::move(*attempt));
    }
    // Last, so that a field out of its range is named as such.
    if (*check != AttemptsCheck(*attempts))
        return { std::nullopt, "its attempts do not match its check " + BriefJson(*check) + ": the file was changed or damaged since it was written" };
    return { std::move(replay), {} };
}

}
