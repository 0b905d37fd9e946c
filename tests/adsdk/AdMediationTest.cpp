/*
 * Tests the advert SDK on a real Runtime: start-up, the privacy dialog, loading, showing, and
 * complaints about a bad ads.json. The fixture writes the config to a temporary folder, Start
 * builds a runtime on it and hooks recorders to the SDK's callbacks, and Run advances time in
 * fixed frames before a test compares the recorded events. The config must be written before
 * Start, which already reads it. The folder and the event list outlive a runtime, so saved state
 * carries over to the next Start and tests clear the events themselves.
 */
#include "adsdk/AdMediation.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/Runtime.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"

#include "support/FakeBrowser.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brimoza {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

constexpr double Frame = 1.0 / 60;
constexpr const char* PolicyAddress = "https://example.com/brimoza-privacy-policy.html";

class TempFolder {
public:
    TempFolder() { fs::create_directories(m_path); }
    ~TempFolder()
    {
        // With an error code remove_all reports failure instead of throwing, which in a destructor
        // would end the test program.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    // The process id and a random number keep test programs running side by side out of each
    // other's folders.
    fs::path m_path { fs::temp_directory_path()
        / ("brimoza-adsdk-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device {}())) };
};

// Quick adverts and no dialog, unless a test says otherwise.
nlohmann::json QuickConfig(const nlohmann::json& changes = nlohmann::json::object())
{
    // update overwrites shared keys and adds new ones: a change of { "fill", 0 } replaces the 1
    // and leaves loadSeconds at 0.5.
    nlohmann::json config { { "fill", 1 }, { "loadSeconds", 0.5 }, { "advertSeconds", 3 }, { "privacyDialog", false } };
    config.update(changes);
    return config;
}

class AdMediationTest : public ::testing::Test {
protected:
    void SetUp() override { WriteConfig(QuickConfig()); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // runtime reads it.
    void WriteConfig(const std::string& text) { std::ofstream(folder.Path() / "ads.json") << text; }
    void WriteConfig(const nlohmann::json& config) { WriteConfig(config.dump()); }

    // A fresh runtime on the test's data folder, with every SDK event recorded as it reaches the game.
    // Only a runtime that is not headless starts programs such as the browser.
    AdMediation& Start(bool headless = true)
    {
        // Destroyed first, because the assignment below would otherwise build the new runtime
        // while the old one still lived on the same folder.
        runtime.reset();
        runtime = std::make_unique<Runtime>(
            RuntimeConfig { .dataDir = folder.Path(), .assetDir = BRIMOZA_ASSET_DIR, .echoLog = false, .headless = headless, .sound = false });
        AdMediation& sdk = AdMediation::Get();
        // The recorders are attached before the test calls Initialize, so no start-up event is
        // missed.
        sdk.onInitialized = [this](bool success, const AdError& error) {
            events.push_back(std::string("initialized ") + (success ? "yes " : "no ") + error.ToString());
        };
        RecordInto(sdk.interstitial, "interstitial");
        RecordInto(sdk.rewarded, "rewarded");
        sdk.rewarded.opening = Recorder("rewarded opening");
        sdk.rewarded.earned = Recorder("rewarded earned");
        return sdk;
    }

    AdMediation& StartAndLoad()
    {
        AdMediation& sdk = Start();
        sdk.Initialize();
        // Start-up takes about 0.1 seconds and a load 0.5, so 0.7 covers both with a margin. The
        // events are then cleared, leaving a test only those of its own showing.
        Run(0.7);
        EXPECT_TRUE(sdk.IsInterstitialLoaded() && sdk.IsRewardedLoaded());
        events.clear();
        return sdk;
    }

    void Run(double seconds)
    {
        // Rounded, because a quotient just under a whole number would lose a frame if cut off: 0.7
        // seconds is 42 frames, 0.05 is 3.
        for (long frame = std::lround(seconds / Frame); frame > 0; --frame)
            runtime->RunFrame(Frame);
    }

    // Presses and releases at the button's centre, as a finger would; whatever lies on top gets it.
    void TapOnScreen(const std::string& name)
    {
        Entity* entity = runtime->FindByName(name);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(entity, nullptr) << name;
        Rect rect = entity->Get<Button>()->ScreenRect();
        runtime->pointer.Press({ rect.left + rect.width / 2, rect.top + rect.height / 2 });
        runtime->pointer.Release();
        // This frame counts for the caller: an event due one frame after the tap's effect still
        // needs another RunFrame.
        runtime->RunFrame(Frame);
    }

    std::string Countdown() const
    {
        // A missing countdown gives a text that no expected value equals, so the comparison fails
        // readably instead of crashing.
        Entity* countdown = runtime->FindByName("AdCountdown");
        return countdown ? countdown->Get<Label>()->text : "(no countdown)";
    }

    int CanvasOrder(const std::string& name) const
    {
        // The -1 for a missing canvas fails the tests' checks for an order of at least 1000.
        Entity* root = runtime->FindByName(name);
        return root ? root->Get<Canvas>()->order : -1;
    }

    std::vector<std::string> SdkLogLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : runtime->Log().Lines())
            if (line.starts_with(AdMediation::LogTag))
                lines.push_back(line);
        return lines;
    }

    const fs::path& Folder() const { return folder.Path(); }

    // Declared before the runtime and so destroyed after it: the folder is still there while the
    // runtime shuts down.
    TempFolder folder;
    std::unique_ptr<Runtime> runtime;
    Events events;

private:
    std::function<void()> Recorder(std::string name)
    {
        // The name is captured by value, as the parameter is gone by the time the callback runs.
        return [this, name] { events.push_back(name); };
    }
    std::function<void(const AdError&)> ErrorRecorder(std::string name)
    {
        return [this, name](const AdError& error) { events.push_back(name + " " + error.ToString()); };
    }
    // A template, so that one function serves both kinds of advert whatever their handler types.
    // The opening and earned callbacks, which only the rewarded one gets, are set in Start.
    template <class Handlers>
    void RecordInto(Handlers& handlers, const std::string& format)
    {
        handlers.loaded = Recorder(format + " loaded");
        handlers.loadFailed = ErrorRecorder(format + " loadFailed");
        handlers.opened = Recorder(format + " opened");
        handlers.openFailed = ErrorRecorder(format + " openFailed");
        handlers.closed = Recorder(format + " closed");
    }
};

TEST_F(AdMediationTest, StartUpReportsTheConfiguredOutcomeAfterItsDelayAndOnlySuccessLoads)
{
    struct Case {
        bool succeeds;
        Events afterStartUp;
        Events afterFirstLoads;
    };
    const Case cases[] = {
        { true, { "initialized yes none" }, { "interstitial loaded", "rewarded loaded" } },
        { false, { "initialized no initialization failed (configured) (code 1)" }, {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.succeeds);
        WriteConfig(QuickConfig({ { "initSucceeds", test.succeeds } }));
        AdMediation& sdk = Start();
        sdk.Initialize();
        // Three frames are still within the start-up delay. The next 0.1 seconds pass its end, and
        // the full second after that leaves ample time for the 0.5 second loads.
        Run(0.05);
        EXPECT_TRUE(events.empty());
        Run(0.1);
        EXPECT_EQ(events, test.afterStartUp);
        events.clear();
        Run(1.0);
        EXPECT_EQ(events, test.afterFirstLoads);
        EXPECT_EQ(sdk.IsInterstitialLoaded(), test.succeeds);
        EXPECT_EQ(sdk.IsRewardedLoaded(), test.succeeds);
        // Start does not empty the list, so the next case would begin with this one's events.
        events.clear();
    }
}

TEST_F(AdMediationTest, PrivacyDialogComesFirstAndOnlyOncePerInstall)
{
    WriteConfig(QuickConfig({ { "privacyDialog", true } }));
    AdMediation& sdk = Start();
    sdk.Configure({ .privacyDialogEnabled = true, .userAgreementUrl = PolicyAddress });
    sdk.Initialize();
    // Ten times the usual start-up delay, so an empty event list means the dialog is holding
    // start-up back.
    Run(1.0);
    ASSERT_NE(runtime->FindByName("AdPrivacyDialog"), nullptr);
    EXPECT_GE(CanvasOrder("AdPrivacyDialog"), 1000);
    EXPECT_TRUE(events.empty()) << "start-up waits for the player";

    TapOnScreen("AdPrivacyPolicy");
    EXPECT_TRUE(runtime->Log().Contains(std::string("Open web address: ") + PolicyAddress));
    // Reading the policy is not an answer: the dialog stays until it is accepted.
    EXPECT_NE(runtime->FindByName("AdPrivacyDialog"), nullptr);

    TapOnScreen("AdPrivacyAccept");
    EXPECT_EQ(runtime->FindByName("AdPrivacyDialog"), nullptr);
    // Start-up begins only after the acceptance, so its delay has to pass here.
    Run(0.2);
    EXPECT_EQ(events, Events { "initialized yes none" });

    events.clear();
    // A new runtime on the same folder acts as the next launch: it finds the saved answer and
    // starts up without asking.
    AdMediation& again = Start();
    again.Configure({ .privacyDialogEnabled = true, .userAgreementUrl = PolicyAddress });
    again.Initialize();
    Run(0.2);
    EXPECT_EQ(runtime->FindByName("AdPrivacyDialog"), nullptr);
    EXPECT_EQ(events, Events { "initialized yes none" });
}

// A link put where the SDK keeps its state is replaced by the file; what it points to is not written.
TEST_F(AdMediationTest, ALinkedStateFileIsReplacedAndItsTargetLeftAlone)
{
    WriteConfig(QuickConfig({ { "privacyDialog", true } }));
    fs::path target = Folder() / "elsewhere.txt";
    std::ofstream(target) << "someone else's file\n";
    // The link is in place before the runtime starts, so it is what the SDK meets when it saves
    // the player's acceptance.
    fs::create_symlink(target, Folder() / "adsdk-state.json");
    AdMediation& sdk = Start();
    sdk.Configure({ .privacyDialogEnabled = true, .userAgreementUrl = PolicyAddress });
    sdk.Initialize();
    Run(1.0);
    TapOnScreen("AdPrivacyAccept");
    // This would also hold if nothing were at the path; the comparison of the state's text below
    // shows that a file is there.
    EXPECT_FALSE(fs::is_symlink(Folder() / "adsdk-state.json"));
    std::ostringstream kept, state;
    kept << std::ifstream(target).rdbuf();
    state << std::ifstream(Folder() / "adsdk-state.json").rdbuf();
    EXPECT_EQ(kept.str(), "someone else's file\n");
    EXPECT_EQ(state.str(), "{\"privacyDialogShown\":true}\n");
}

TEST_F(AdMediationTest, APolicyLinkWithoutABrowserSaysSoWithTheAddress)
{
    testing::FakeBrowser desktop(3);
    WriteConfig(QuickConfig({ { "privacyDialog", true } }));
    AdMediation& sdk = Start(false);
    sdk.Configure({ .privacyDialogEnabled = true, .userAgreementUrl = PolicyAddress });
    sdk.Initialize();
    Run(1.0);
    Entity* note = runtime->FindByName("AdPrivacyNoBrowser");
    ASSERT_NE(note, nullptr);
    // The note is there from the start but hidden, so the test has to ask whether it is shown, not
    // whether it exists.
    EXPECT_FALSE(note->IsShown());
    TapOnScreen("AdPrivacyPolicy");
    // The failure to open a browser is not known at the moment of the tap, so the test keeps the
    // game running until the note appears, up to a limit.
    ASSERT_TRUE(testing::RunUntilReally(
        *runtime, [&] { return note->IsShown(); }, 2));
    EXPECT_EQ(note->Get<Label>()->text, std::string("No browser could be opened. The privacy policy is at ") + PolicyAddress);
}

TEST_F(AdMediationTest, PrivacyDialogShowsOnlyWhenBothTheGameAndTheConfigAskForIt)
{
    struct Case {
        bool game;
        bool config;
        bool shown;
    };
    for (Case test : { Case { true, true, true }, Case { true, false, false }, Case { false, true, false } }) {
        SCOPED_TRACE(::testing::Message() << "game " << test.game << ", config " << test.config);
        // Each case must look like a first install, or a saved answer could hide the dialog
        // whatever the two switches say.
        fs::remove(Folder() / "adsdk-state.json");
        WriteConfig(QuickConfig({ { "privacyDialog", test.config } }));
        AdMediation& sdk = Start();
        sdk.Configure({ .privacyDialogEnabled = test.game, .userAgreementUrl = PolicyAddress });
        sdk.Initialize();
        Run(0.2);
        EXPECT_EQ(runtime->FindByName("AdPrivacyDialog") != nullptr, test.shown);
        // After 0.2 seconds start-up has reported unless the dialog holds it, so the list is empty
        // exactly when the dialog is up.
        EXPECT_EQ(events.empty(), test.shown);
        events.clear();
    }
}

TEST(AdFill, SpreadsItsSuccessesEvenlyOverTheLoads)
{
    struct Case {
        double fill;
        std::string pattern;   // '#' an advert found, '-' none
    };
    // A load finds an advert when fill times the loads so far reaches a new whole number. With
    // 0.3, the fourth load gives 1.2, the seventh 2.1 and the tenth 3, hence "---#--#--#".
    const Case cases[] = {
        { 0, "----------" },
        { 1, "##########" },
        { 0.5, "-#-#-#-#-#" },
        { 0.25, "---#---#--" },
        { 0.3, "---#--#--#" },
        { 0.1, "---------#" },
    };
    for (const Case& test : cases) {
        std::string pattern;
        // Loads are numbered from 0, and the pattern's length sets how many are tried.
        for (int load = 0; load < static_cast<int>(test.pattern.size()); ++load)
            pattern += LoadIsFilled(load, test.fill) ? '#' : '-';
        EXPECT_EQ(pattern, test.pattern) << "fill " << test.fill;
    }
}

// Where the product of fill and load count only just misses a whole number in floating point.
TEST(AdFill, FindsExactlyItsShareOfAdvertsOverManyLoads)
{
    struct Case {
        double fill;
        int loads;
        int filled;
    };
    // In doubles 0.29 times 100 comes out just under 29, so cutting it off plainly would count 28
    // adverts.
    for (Case test : { Case { 0.58, 50, 29 }, Case { 0.7, 90, 63 }, Case { 0.29, 100, 29 } }) {
        int filled = 0;
        for (int load = 0; load < test.loads; ++load)
            filled += LoadIsFilled(load, test.fill);
        EXPECT_EQ(filled, test.filled) << "fill " << test.fill;
    }
}

TEST_F(AdMediationTest, HalfFillFailsAndLoadsInTurnAcrossShowings)
{
    WriteConfig(QuickConfig({ { "fill", 0.5 }, { "advertSeconds", 1 } }));
    AdMediation& sdk = Start();
    sdk.Initialize();
    // Start-up, a first load that fails, a second that succeeds, and a small margin.
    Run(0.1 + 0.5 + 0.5 + 0.05);
    // Each kind of advert counts its own loads: with a shared count at this fill, the interstitial
    // would fail and the rewarded one load at the first try.
    EXPECT_EQ(events, (Events { "initialized yes none", "interstitial loadFailed no fill (code 2)", "rewarded loadFailed no fill (code 2)", "interstitial loaded", "rewarded loaded" }));

    events.clear();
    sdk.ShowInterstitial();
    Run(0.1);
    TapOnScreen("AdClose");
    // The count goes on after a showing: the third load fails and the fourth succeeds, as in
    // "-#-#".
    Run(0.5 + 0.5 + 0.05);
    EXPECT_EQ(events, (Events { "interstitial opened", "interstitial closed", "interstitial loadFailed no fill (code 2)", "interstitial loaded" }));
}

TEST_F(AdMediationTest, InterstitialPlaysOverEverythingUntilClosedThenLoadsAgain)
{
    AdMediation& sdk = StartAndLoad();
    sdk.ShowInterstitial();
    EXPECT_TRUE(events.empty()) << "events wait for the next frame";
    // The advert is used up at the call itself, though its events come later.
    EXPECT_FALSE(sdk.IsInterstitialLoaded());

    runtime->RunFrame(Frame);
    EXPECT_EQ(events, Events { "interstitial opened" });
    EXPECT_GE(CanvasOrder("AdOverlay"), 1000);
    // The countdown rounds up: just under 3 seconds left still reads "3", and one second later
    // just under 2 reads "2".
    EXPECT_EQ(Countdown(), "3");
    Run(1.0);
    EXPECT_EQ(Countdown(), "2");

    // The advert has run about 1 of its 3 seconds, so an interstitial can be closed before its
    // end.
    TapOnScreen("AdClose");
    EXPECT_EQ(runtime->FindByName("AdOverlay"), nullptr);
    EXPECT_EQ(events, Events { "interstitial opened" }) << "the close arrives a frame later";
    runtime->RunFrame(Frame);
    EXPECT_EQ(events, (Events { "interstitial opened", "interstitial closed" }));

    // Closing starts the next load, which takes 0.5 seconds.
    Run(0.6);
    EXPECT_EQ(events.back(), "interstitial loaded");
    EXPECT_TRUE(sdk.IsInterstitialLoaded());
}

TEST_F(AdMediationTest, RewardedEarnsOnlyWhenWatchedToTheEnd)
{
    struct Case {
        double watchSeconds;
        std::string countdownAtClose;
        Events events;
    };
    // Of 3 seconds, 1.5 watched leaves 1.5, shown as "2". After 3.2 the advert is over, the
    // countdown stays at "0" and the reward comes before the close.
    const Case cases[] = {
        { 3.2, "0", { "rewarded opening", "rewarded opened", "rewarded earned", "rewarded closed" } },
        { 1.5, "2", { "rewarded opening", "rewarded opened", "rewarded closed" } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.watchSeconds);
        AdMediation& sdk = StartAndLoad();
        sdk.ShowRewarded();
        Run(test.watchSeconds);
        EXPECT_EQ(Countdown(), test.countdownAtClose);
        // Tap presses the button directly and runs no frame, so the single RunFrame below delivers
        // the close.
        runtime->FindByName("AdClose")->Get<Button>()->Tap();
        runtime->RunFrame(Frame);
        EXPECT_EQ(events, test.events);
        // One frame after the close the next load is still under way.
        EXPECT_FALSE(sdk.IsRewardedLoaded());
    }
}

TEST_F(AdMediationTest, ShowingWithNothingLoadedFailsToOpenOnALaterFrame)
{
    struct Case {
        // A pointer to the method lets one test body serve both kinds of advert.
        void (AdMediation::*show)();
        std::string failure;
    };
    const Case cases[] = {
        { &AdMediation::ShowInterstitial, "interstitial openFailed no advert loaded (code 3)" },
        { &AdMediation::ShowRewarded, "rewarded openFailed no advert loaded (code 3)" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.failure);
        WriteConfig(QuickConfig({ { "fill", 0 } }));
        AdMediation& sdk = Start();
        sdk.Initialize();
        // Long enough for start-up to finish. Its event is cleared, so the failure to open is the
        // only one left to compare.
        Run(0.2);
        events.clear();
        (sdk.*test.show)();
        EXPECT_TRUE(events.empty());
        runtime->RunFrame(Frame);
        EXPECT_EQ(events, Events { test.failure });
        EXPECT_EQ(runtime->FindByName("AdOverlay"), nullptr);
        events.clear();
    }
}

TEST_F(AdMediationTest, ConfigProblemsNameTheFileAndFieldAndKeepTheDefault)
{
    struct Case {
        // An absent value is not an empty text: the first removes ads.json, the second would write
        // an empty file.
        std::optional<std::string> file;   // none: only the shipped defaults
        std::string problem;               // empty: no complaint expected
        int age;
        TrackingStatus tracking;
    };
    // A bad field costs only itself: with a fill of 2 the age of 12 still counts. A syntax error
    // costs the whole file, so the 12 on the line before it is lost and 18 stays. In "fill = 0.5"
    // the parser takes the f for the start of "false" and stops at the i, column 2. The last two
    // rows check that deep or long values are shortened in the message.
    const Case cases[] = {
        { std::nullopt, "", 18, TrackingStatus::Authorized },
        { R"({"userAge": 12, "tracking": "denied"})", "", 12, TrackingStatus::Denied },
        { R"({"userAge": 12, "fill": 2})", "field \"fill\"", 12, TrackingStatus::Authorized },
        { R"({"userAge": "old", "tracking": "restricted"})", "field \"userAge\"", 18, TrackingStatus::Restricted },
        { R"({"tracking": "maybe"})", "field \"tracking\"", 18, TrackingStatus::Authorized },
        { R"({"privacyDialog": 1})", "field \"privacyDialog\"", 18, TrackingStatus::Authorized },
        { R"({"fil": 0.5})", "unknown field \"fil\"", 18, TrackingStatus::Authorized },
        { "fill = 0.5", "has a JSON syntax error at line 1, column 2", 18, TrackingStatus::Authorized },
        { "{\n  \"userAge\": 12,\n  \"fill\" 0.5\n}", "has a JSON syntax error at line 3, column 12", 18, TrackingStatus::Authorized },
        { "[1, 2]", "is not a JSON object", 18, TrackingStatus::Authorized },
        { R"({"fill": [[[[[1]]]]]})", "field \"fill\" must be a number from 0 to 1, not [[[[...]]]]; using 1", 18, TrackingStatus::Authorized },
        { R"({"tracking": ")" + std::string(5000, 'x') + R"("})", "not \"" + std::string(39, 'x') + "...; using \"authorized\"", 18,
            TrackingStatus::Authorized },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file.value_or("no file"));
        // SetUp has already written a config, which the case without a file would otherwise read.
        fs::remove(Folder() / "ads.json");
        if (test.file)
            WriteConfig(*test.file);
        AdMediation& sdk = Start();
        std::vector<std::string> lines = SdkLogLines();
        if (test.problem.empty()) {
            // The message is built only when the check fails, which is when there is a first line
            // to show.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            // Exactly one complaint, and an ASSERT because the checks below index the first line.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find((Folder() / "ads.json").string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(test.problem), std::string::npos) << lines[0];
        }
        EXPECT_EQ(sdk.UserAge(), test.age);
        EXPECT_EQ(sdk.Tracking(), test.tracking);
    }
}

TEST_F(AdMediationTest, AConfigThatNeverEndsIsNotReadAndTheDefaultsKept)
{
    // SetUp's file has to go first, as create_symlink fails on a path that exists.
    fs::remove(Folder() / "ads.json");
    // /dev/zero gives bytes without end, so reading it to its end would never finish; the SDK has
    // to notice what it is beforehand.
    fs::create_symlink("/dev/zero", Folder() / "ads.json");
    AdMediation& sdk = Start();
    std::vector<std::string> lines = SdkLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("it is a device, not a file; using the defaults for every field"), std::string::npos) << lines[0];
    EXPECT_EQ(sdk.UserAge(), 18);
}

}
}
