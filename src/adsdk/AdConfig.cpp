/*
 * Turns JSON text into advert settings, answering a problem with a report line and a default
 * instead of an error. LoadAdConfig picks and reads the file, ParseAdConfig starts from a default
 * AdConfig, and FieldReader overwrites a member only when its field passes the check. LoadIsFilled
 * stands apart: it works out from a load's number and the fill share whether that load finds an
 * advert.
 */
#include "adsdk/AdConfig.h"
#include "core/JsonSyntax.h"
#include "core/Runtime.h"
#include "core/platform/TextFile.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

namespace brimoza {

namespace {
using nlohmann::json;

constexpr const char* FileName = "ads.json";
constexpr int OldestAge = 150;
constexpr double NoLimit = std::numeric_limits<double>::infinity();

constexpr std::array<std::pair<const char*, TrackingStatus>, 4> TrackingWords { {
    { "authorized", TrackingStatus::Authorized },
    { "denied", TrackingStatus::Denied },
    { "restricted", TrackingStatus::Restricted },
    { "notDetermined", TrackingStatus::NotDetermined },
} };

const char* TrackingWord(TrackingStatus status)
{
    for (auto& [word, value] : TrackingWords)
        if (value == status)
            return word;
    return "unknown";
}

std::string Shown(double number)
{
    std::ostringstream out;
    out << number;
    return out.str();
}

// Reads the fields one by one, so that one bad field costs only that field.
class FieldReader {
public:
    FieldReader(const json& object, const std::string& fileName, const AdConfigReport& report)
        : m_object(object)
        , m_fileName(fileName)
        , m_report(report)
    {
    }

    // On entry into holds the default, which is what a rejected field keeps and what the report
    // quotes.
    void Bool(const char* field, bool& into)
    {
        const json* value = Find(field);
        if (!value)
            return;
        if (!value->is_boolean()) {
            Reject(field, *value, "must be true or false", into ? "true" : "false");
            return;
        }
        into = value->get<bool>();
    }

    void Number(const char* field, double& into, double lowest, double highest)
    {
        const json* value = Find(field);
        if (!value)
            return;
        // is_number comes first, since get<double> throws on a string, for example. isfinite
        // matters where highest is infinity, which an infinite value would otherwise satisfy.
        bool fits = value->is_number() && std::isfinite(value->get<double>()) && value->get<double>() >= lowest
            && value->get<double>() <= highest;
        if (!fits) {
            // A fill of 1.5 is told "from 0 to 1" and falls back to 1; a negative loadSeconds is
            // told "0 or more".
            std::string range = std::isinf(highest) ? Shown(lowest) + " or more" : "from " + Shown(lowest) + " to " + Shown(highest);
            Reject(field, *value, "must be a number " + range, Shown(into));
            return;
        }
        into = value->get<double>();
    }

    void Age(const char* field, int& into)
    {
        const json* value = Find(field);
        if (!value)
            return;
        // Compared as long long, so that 5000000000 is refused before the narrowing to int. 18.0
        // is refused too, being stored as a floating-point number.
        if (!value->is_number_integer() || value->get<long long>() < 0 || value->get<long long>() > OldestAge) {
            Reject(field, *value, "must be a whole number from 0 to " + std::to_string(OldestAge), std::to_string(into));
            return;
        }
        into = value->get<int>();
    }

    void Tracking(const char* field, TrackingStatus& into)
    {
        const json* value = Find(field);
        if (!value)
            return;
        // Words match exactly, capitals included; a string outside the table and a value of
        // another type both end in Reject.
        if (value->is_string())
            for (auto& [word, status] : TrackingWords)
                if (value->get<std::string>() == word) {
                    into = status;
                    return;
                }
        Reject(field, *value, "must be \"authorized\", \"denied\", \"restricted\" or \"notDetermined\"",
            std::string("\"") + TrackingWord(into) + "\"");
    }

    void ReportUnknown(const std::vector<std::string>& known)
    {
        for (auto& [field, value] : m_object.items())
            if (std::find(known.begin(), known.end(), field) == known.end())
                m_report(m_fileName + ": unknown field \"" + field + "\" is ignored");
    }

private:
    // Null means the field is absent, which goes unreported; a field written as JSON null is found
    // and then rejected by its type.
    const json* Find(const char* field) const
    {
        auto found = m_object.find(field);
        return found == m_object.end() ? nullptr : &*found;
    }

    void Reject(const char* field, const json& value, const std::string& rule, const std::string& fallback)
    {
        m_report(m_fileName + ": field \"" + field + "\" " + rule + ", not " + BriefJson(value) + "; using " + fallback);
    }

    // References only: the object, the name and the report must outlive the reader.
    const json& m_object;
    const std::string& m_fileName;
    const AdConfigReport& m_report;
};

// A file in the data folder wins over the shipped one even if it then proves unreadable, in which
// case LoadAdConfig uses the defaults.
std::filesystem::path ChooseFile(const Runtime& runtime)
{
    if (const auto& dataDir = runtime.Config().dataDir) {
        std::error_code ignored;
        if (std::filesystem::exists(*dataDir / FileName, ignored))
            return *dataDir / FileName;
    }
    return runtime.AssetPath(FileName);
}
}

AdConfig ParseAdConfig(const std::string& text, const std::string& fileName, const AdConfigReport& report)
{
    AdConfig config;
    JsonRead<json> parsed = ReadJson(text);
    if (!parsed.value || !parsed.value->is_object()) {
        std::string problem = parsed.value ? "is not a JSON object of settings" : parsed.problem;
        report(fileName + " " + problem + "; using the defaults for every field");
        return config;
    }
    FieldReader fields(*parsed.value, fileName, report);
    fields.Bool("initSucceeds", config.initSucceeds);
    fields.Number("fill", config.fill, 0, 1);
    fields.Number("loadSeconds", config.loadSeconds, 0, NoLimit);
    fields.Number("advertSeconds", config.advertSeconds, 0, NoLimit);
    fields.Age("userAge", config.userAge);
    fields.Tracking("tracking", config.tracking);
    fields.Bool("privacyDialog", config.privacyDialog);
    // Has to list each field read above, or a valid one is reported as ignored.
    fields.ReportUnknown({ "initSucceeds", "fill", "loadSeconds", "advertSeconds", "userAge", "tracking", "privacyDialog" });
    return config;
}

AdConfig LoadAdConfig(const Runtime& runtime, const AdConfigReport& report)
{
    std::filesystem::path file = ChooseFile(runtime);
    TextFileRead read = ReadTextFile(file);
    if (!read.text) {
        report("Cannot read " + file.string() + ": it " + read.error + "; using the defaults for every field");
        return {};
    }
    return ParseAdConfig(*read.text, file.string(), report);
}

// Compares the whole successes due before and after this load, and fills it when that count goes
// up. With a fill of 0.5, load 0 goes from 0 to 0.5 and fails, load 1 from 0.5 to 1 and succeeds;
// with 0.3, loads 3, 6 and 9 of the first ten succeed.
bool LoadIsFilled(int loadNumber, double fill)
{
    // The nudge keeps fills such as 0.1 from losing a success to rounding at exact multiples.
    constexpr double Nudge = 1e-9;
    return std::floor((loadNumber + 1) * fill + Nudge) > std::floor(loadNumber * fill + Nudge);
}

}
