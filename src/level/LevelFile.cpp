/*
 * Turns a level's JSON text into a LevelDesign, or into a list of problems that name the fields at
 * fault. ReadLevelText starts at the root object, and the readers for walls, movers, texts and the
 * hint each work on a nested object with a longer path, all adding to one shared problem list.
 * Reading goes on past a bad field, so one pass can report several problems. The design is handed
 * out only if that list is still empty at the end, which is why a reader may leave half-filled
 * values behind once it has reported something.
 */
#include "level/LevelFile.h"
#include "core/ContentDigest.h"
#include "core/JsonSyntax.h"
#include "core/Utf8.h"
#include "core/platform/TextFile.h"
#include "i18n/EnglishText.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brimoza {

namespace {
using Json = nlohmann::json;

// A stream prints a short form, so limits read as "20" or "0.01" in the messages, where
// std::to_string would give "20.000000".
std::string Format(double number)
{
    std::ostringstream text;
    text << number;
    return text.str();
}

// Reads fields of one JSON object, collecting a problem for each field that is missing, of the
// wrong type or out of range; optional fields keep their defaults when absent.
class FieldReader {
public:
    FieldReader(const Json& object, std::string path, std::vector<LevelProblem>& problems)
        : m_object(object)
        , m_path(std::move(path))
        , m_problems(problems)
    {
    }

    // The type of `field` decides what is accepted: an int field refuses 3.0 as well as 3.5,
    // because the parser keeps both as floating-point numbers. Both limits are allowed values, and
    // on a problem the field keeps what it had.
    template <class T>
    void Number(const char* key, T& field, double low, double high, bool required = false)
    {
        const Json* value = Find(key, required);
        if (!value)
            return;
        bool integral = std::is_integral_v<T>;
        if (!value->is_number() || (integral && !value->is_number_integer())) {
            Problem(key, integral ? "is not a whole number" : "is not a number");
            return;
        }
        // Compared as a double before the cast, so a number too big for the field is refused
        // instead of being cut down: 5000000000 for "hits" is reported as out of range (-99 to
        // 99).
        double number = value->get<double>();
        if (!(number >= low && number <= high)) {
            Problem(key, "is out of range (" + Format(low) + " to " + Format(high) + ")");
            return;
        }
        field = static_cast<T>(number);
    }

    void Flag(const char* key, bool& field)
    {
        // Only JSON's own true and false count; 1 or "true" is reported and the field keeps its
        // default.
        if (const Json* value = Find(key, false)) {
            if (value->is_boolean())
                field = value->get<bool>();
            else
                Problem(key, "is not true or false");
        }
    }

    void Text(const char* key, std::string& field, std::size_t mostCharacters = SIZE_MAX)
    {
        const Json* value = Find(key, false);
        if (!value)
            return;
        if (!value->is_string()) {
            Problem(key, "is not a text");
            return;
        }
        const std::string& text = value->get_ref<const std::string&>();
        // A text that is too long is still a text: it raises no further problems of its own.
        if (CharacterCount(text) > mostCharacters)
            Problem(key, "is longer than " + std::to_string(mostCharacters) + " characters");
        field = ClippedUtf8(text, mostCharacters);
    }

    // A point [x, y] inside the view (or `reach` beyond it).
    bool Point(const char* key, Vec2& field, bool required, float reach = 0)
    {
        // The result says whether the field was set. ReadLevelText needs that for "hand", to tell
        // a point that was left out from one that was given.
        const Json* value = Find(key, required);
        if (!value)
            return false;
        if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
            Problem(key, "is not a point [x, y]");
            return false;
        }
        Vec2 point { (*value)[0].get<float>(), (*value)[1].get<float>() };
        // `reach` widens the view on every side. With a reach of 2, a wall's centre may lie up to
        // 2 units past an edge.
        if (std::fabs(point.x) > ViewHalfWidth + reach || std::fabs(point.y) > ViewHalfHeight + reach) {
            Problem(key, "lies outside the view (x within " + Format(ViewHalfWidth + reach) + ", y within " + Format(ViewHalfHeight + reach) + ")");
            return false;
        }
        field = point;
        return true;
    }

    void Size(const char* key, Vec2& field)
    {
        const Json* value = Find(key, false);
        if (!value)
            return;
        if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
            Problem(key, "is not a size [width, height]");
            return;
        }
        Vec2 size { (*value)[0].get<float>(), (*value)[1].get<float>() };
        // Both sides must pass or neither is taken: [0.05, 3] leaves the whole default size in
        // place. The lower limit also rules out zero and negative sides.
        if (!(size.x >= 0.1f && size.x <= 20 && size.y >= 0.1f && size.y <= 20)) {
            Problem(key, "is out of range (each side 0.1 to 20)");
            return;
        }
        field = size;
    }

    // Absence is a problem only for a required key. A key written with the value null is present,
    // so it is returned and then fails the caller's type check. The pointer leads into the parsed
    // document and lasts only as long as that does.
    const Json* Find(const char* key, bool required)
    {
        auto found = m_object.find(key);
        if (found == m_object.end()) {
            if (required)
                Problem(key, "is missing");
            return nullptr;
        }
        return &*found;
    }

    void Problem(const std::string& key, const std::string& message) { m_problems.push_back({ Field(key), message }); }
    // With the path "walls[2].mover" the key "speed" becomes "walls[2].mover.speed"; the root
    // object has an empty path and gets no leading dot.
    std::string Field(const std::string& key) const { return m_path.empty() ? key : m_path + "." + key; }

private:
    // Held by reference, like the problem list: both must outlive the reader, and several readers
    // add to the same list.
    const Json& m_object;
    std::string m_path;
    std::vector<LevelProblem>& m_problems;
};

void ReadMover(const Json& object, const std::string& path, WallDesign& wall, std::vector<LevelProblem>& problems)
{
    FieldReader mover(object, path, problems);
    MoverDesign design;
    mover.Point("a", design.a, true, 2);
    mover.Point("b", design.b, true, 2);
    // The lower limit keeps the speed above zero; a mover that names no speed keeps the default of
    // MoverDesign.
    mover.Number("speed", design.speed, 0.01, 20);
    wall.mover = design;
}

WallDesign ReadWall(const Json& object, const std::string& path, std::vector<LevelProblem>& problems)
{
    FieldReader fields(object, path, problems);
    WallDesign wall;
    // The place is the one field a wall must give; the others fall back to the defaults of
    // WallDesign.
    fields.Point("at", wall.at, true, 2);
    fields.Size("size", wall.size);
    fields.Number("rotation", wall.rotation, -360, 360);
    fields.Number("hits", wall.hits, -99, 99);
    fields.Flag("killer", wall.killer);
    fields.Flag("trigger", wall.trigger);
    fields.Flag("visible", wall.visible);
    fields.Flag("introduce", wall.introduce);
    fields.Number("colourChangeTime", wall.colourChangeTime, 0, 10);
    fields.Number("destroyTime", wall.destroyTime, 0, 10);
    if (const Json* mover = fields.Find("mover", false)) {
        if (mover->is_object())
            ReadMover(*mover, path + ".mover", wall, problems);
        else
            fields.Problem("mover", "is not an object");
    }
    return wall;
}

// A level's own words in every language of the game, so that no player meets a text they cannot read.
void ReadTranslations(const Json& object, const std::string& path, LevelTextDesign& text, std::vector<LevelProblem>& problems)
{
    FieldReader fields(object, path, problems);
    std::array<std::string, LanguageNames.size()> translations;
    for (std::size_t i = 0; i < LanguageNames.size(); ++i) {
        std::string name(LanguageNames[i]);
        // The contains test has to come first, because reading a missing key with [] on a const
        // JSON object is undefined behaviour.
        if (!object.contains(name))
            fields.Problem(name, "is missing");
        else if (object[name] == "")
            fields.Problem(name, "is empty");
        else
            fields.Text(name.c_str(), translations[i], LevelTextDesign::MostCharacters);
    }
    // Unknown names are refused too, so a misspelt language shows up twice: its right name as
    // missing and the written one as not a language of the game.
    for (const auto& [name, value] : object.items())
        if (std::find(LanguageNames.begin(), LanguageNames.end(), name) == LanguageNames.end())
            fields.Problem(name, "is not a language of the game");
    // Set even when some language failed, so that ReadText still counts the words as given and
    // does not add a problem about "key".
    text.translations = translations;
}

LevelTextDesign ReadText(const Json& object, const std::string& path, std::vector<LevelProblem>& problems)
{
    FieldReader fields(object, path, problems);
    LevelTextDesign text;
    fields.Text("key", text.key, LevelTextDesign::MostCharacters);
    // "text" takes two forms: an object with one entry per language, or a single string. Anything
    // else goes to the string reader, which reports a wrong type and accepts absence.
    const Json* words = fields.Find("text", false);
    if (words && words->is_object())
        ReadTranslations(*words, path + ".text", text, problems);
    else
        fields.Text("text", text.text, LevelTextDesign::MostCharacters);
    // The two sides are equal in just the two wrong cases: neither given (true == true) and both
    // given (false == false). An empty string counts as not given.
    if (text.key.empty() == (text.text.empty() && !text.translations))
        fields.Problem("key", "needs exactly one of \"key\" and \"text\"");
    else if (!text.key.empty() && !EnglishTextNamed(text.key))
        fields.Problem("key", "is not a text key of the game");
    fields.Point("at", text.at, true);
    fields.Number("fontSize", text.fontSize, 10, 96);
    return text;
}

template <class Item, class Read>
void ReadList(FieldReader& fields, const Json& level, const char* key, std::vector<Item>& list, Read read,
    std::vector<LevelProblem>& problems, std::size_t most = SIZE_MAX)
{
    const Json* array = fields.Find(key, false);
    if (!array)
        return;
    // An absent list leaves `list` empty without a problem. A list of the wrong type or with too
    // many entries is refused whole, before an entry is read.
    if (!array->is_array()) {
        fields.Problem(key, "is not a list");
        return;
    }
    if (array->size() > most) {
        fields.Problem(key, "has " + std::to_string(array->size()) + " entries; a level has at most " + std::to_string(most));
        return;
    }
    for (std::size_t i = 0; i < array->size(); ++i) {
        // Entries are counted from 0, so the fourth wall is reported as "walls[3]". One bad entry
        // does not stop the ones after it from being read.
        std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        if ((*array)[i].is_object())
            list.push_back(read((*array)[i], path, problems));
        else
            problems.push_back({ path, "is not an object" });
    }
    (void)level;
}

void ReadHint(const Json& object, HintDesign& hint, std::vector<LevelProblem>& problems)
{
    FieldReader fields(object, "hint", problems);
    // Only the angle is required; a hint may leave out its launch times and its path.
    fields.Number("degrees", hint.degrees, -360, 360, true);
    fields.Number("launchAt", hint.launchAt, 0, 20);
    fields.Number("launchWithin", hint.launchWithin, 0, 20);
    const Json* path = fields.Find("path", false);
    if (!path)
        return;
    if (!path->is_array()) {
        fields.Problem("path", "is not a list of points");
        return;
    }
    // The ball flies a little past the view's edge before the boundary takes it, never far.
    constexpr double Reach = 2;
    for (std::size_t i = 0; i < path->size(); ++i) {
        const Json& point = (*path)[i];
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
            fields.Problem("path", "is not a list of points");
            // The path is taken whole or not at all: one bad point also drops the points read
            // before it.
            hint.path.clear();
            return;
        }
        double x = point[0].get<double>(), y = point[1].get<double>();
        if (!(std::fabs(x) <= ViewHalfWidth + Reach && std::fabs(y) <= ViewHalfHeight + Reach)) {
            fields.Problem("path[" + std::to_string(i) + "]", "lies outside the view (x within " + Format(ViewHalfWidth + Reach) + ", y within " + Format(ViewHalfHeight + Reach) + ")");
            hint.path.clear();
            return;
        }
        hint.path.push_back({ static_cast<float>(x), static_cast<float>(y) });
    }
}

// The ball starts at the aim origin: nothing solid may stand on it.
void CheckAimIsClear(const LevelDesign& level, std::vector<LevelProblem>& problems)
{
    // This runs only when reading found no problems, so no entry was left out and `i` is also the
    // wall's place in the file's list.
    for (std::size_t i = 0; i < level.walls.size(); ++i) {
        const WallDesign& wall = level.walls[i];
        // Turns the offset from wall to aim into the wall's own axes, where the wall is an upright
        // box. A 4 by 1 wall at (0, 0) turned by 90 degrees with the aim at (0, 1.5) gives a local
        // offset of about (1.5, 0), inside the half width of 2, so it overlaps. Unturned, the aim
        // would seem to lie 1 above the wall.
        float radians = wall.rotation * 3.14159265f / 180;
        Vec2 d = level.aim - wall.at;
        float localX = d.x * std::cos(radians) + d.y * std::sin(radians);
        float localY = -d.x * std::sin(radians) + d.y * std::cos(radians);
        // The distance from the box's nearest point along each axis, 0 where the aim lies within
        // the wall's extent. Comparing squares saves the root, and a ball that just touches the
        // wall passes.
        float outsideX = std::max(0.0f, std::fabs(localX) - wall.size.x / 2);
        float outsideY = std::max(0.0f, std::fabs(localY) - wall.size.y / 2);
        if (outsideX * outsideX + outsideY * outsideY < BallRadius * BallRadius)
            problems.push_back({ "walls[" + std::to_string(i) + "].at", "overlaps the aim origin" });
    }
    if ((level.gate - level.aim).Length() < BallRadius + 0.6f)
        problems.push_back({ "gate.at", "overlaps the aim origin" });
}
}

LevelReadResult ReadLevelText(const std::string& text)
{
    LevelReadResult result;
    // Taken from the raw text before parsing, so a result carries its digest even when the level
    // is refused.
    result.digest = ContentDigest(text);
    JsonRead<Json> parsed = ReadJson(text);
    // Text that does not parse passes on the parser's problem, while valid JSON of another kind,
    // such as [], is reported as not an object.
    if (!parsed.value || !parsed.value->is_object()) {
        result.problems.push_back({ "(file)", parsed.value ? "is not a JSON object" : parsed.problem });
        return result;
    }
    const Json& level = *parsed.value;
    LevelDesign design;
    auto& problems = result.problems;
    FieldReader fields(level, "", problems);
    fields.Text("idea", design.idea);
    fields.Point("aim", design.aim, true);
    if (const Json* gate = fields.Find("gate", true)) {
        if (gate->is_object()) {
            FieldReader gateFields(*gate, "gate", problems);
            gateFields.Point("at", design.gate, true);
            // The gate must state its hits, whereas a wall may leave them to the default.
            gateFields.Number("hits", design.gateHits, -99, 99, true);
        } else {
            fields.Problem("gate", "is not an object");
        }
    }
    ReadList(fields, level, "walls", design.walls, ReadWall, problems);
    ReadList(fields, level, "texts", design.texts, ReadText, problems, LevelTextDesign::MostTexts);
    Vec2 hand;
    if (fields.Point("hand", hand, false))
        design.hand = hand;
    if (const Json* hint = fields.Find("hint", true)) {
        if (hint->is_object())
            ReadHint(*hint, design.hint, problems);
        else
            fields.Problem("hint", "is not an object");
    }
    // Fields that failed still hold defaults, and testing those could report an overlap that the
    // file does not have.
    if (problems.empty())
        CheckAimIsClear(design, problems);
    // Asked again because the overlap check may have added problems of its own.
    if (problems.empty())
        result.level = std::move(design);
    return result;
}

LevelReadResult ReadLevelFile(const std::filesystem::path& file)
{
    TextFileRead read = ReadTextFile(file);
    // A file that cannot be read has no text to take a digest from, so that part stays empty.
    if (!read.text)
        return { std::nullopt, { { "(file)", read.error } }, {} };
    return ReadLevelText(*read.text);
}

// Writes one line per problem, such as "a.json: walls[2].at is missing", for at most `shown` of
// them. With 12 problems and 10 shown, the last line is "and 2 more".
std::string DescribeProblems(const std::filesystem::path& file, const std::vector<LevelProblem>& problems, std::size_t shown)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i)
        text += (text.empty() ? "" : "\n") + file.string() + ": " + problems[i].field + " " + problems[i].message;
    if (problems.size() > shown)
        text += "\nand " + std::to_string(problems.size() - shown) + " more";
    return text;
}

std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& assetDir)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception. The extension must match exactly, so ".JSON" is passed over where paths are
    // case-sensitive in comparison.
    for (const auto& entry : std::filesystem::directory_iterator(assetDir / "levels", error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // A directory is walked in no particular order, so sorting makes the result repeatable. Paths
    // compare as text, which puts "10.json" before "2.json".
    std::sort(files.begin(), files.end());
    return files;
}

}
