/*
 * Checks how AdsManager drives the advert SDK inside a booted game. Each case builds a GameWorld,
 * sometimes with its own advert config, boots it, acts through the manager or the advert's close
 * button, and reads the outcome from the SDK's flags, the manager's public status fields or the
 * runtime's log. The manager and the SDK are reached through static accessors, so they are fetched
 * after Boot and not kept from one case to the next.
 */
#include "ads/AdsManager.h"
#include "adsdk/AdMediation.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/ui/Button.h"
#include "support/GameWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

// The tracking text goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string AdsJson(bool succeeds, int age, const std::string& tracking)
{
    return R"({"privacyDialog": false, "loadSeconds": 0.2, "advertSeconds": 1, "initSucceeds": )" + std::string(succeeds ? "true" : "false")
        + R"(, "userAge": )" + std::to_string(age) + R"(, "tracking": ")" + tracking + "\"}";
}

TEST(AdsManagerTest, PrivacyFlagsFollowTheUsersAgeAndTrackingAnswer)
{
    struct Case {
        int age;
        const char* tracking;
        bool ageRestricted;
        bool consent;
        bool doNotSell;
    };
    // The pairs 12/13 and 15/16 sit on either side of the two age limits: restriction ends at 13
    // and consent starts at 16. At 30 a tracking answer other than "authorized" takes consent away
    // and turns DoNotSell on.
    const Case cases[] = {
        { 12, "authorized", true, false, false },
        { 13, "authorized", false, false, false },
        { 15, "authorized", false, false, false },
        { 16, "authorized", false, true, false },
        { 30, "denied", false, false, true },
        { 30, "notDetermined", false, false, true },
    };
    for (const Case& test : cases) {
        GameWorld game(AdsJson(true, test.age, test.tracking));
        Runtime& runtime = game.Boot();
        AdMediation& sdk = AdMediation::Get();
        std::string label = std::to_string(test.age) + " " + test.tracking;
        EXPECT_EQ(sdk.AgeRestrictedUser(), test.ageRestricted) << label;
        EXPECT_EQ(sdk.UserConsent(), test.consent) << label;
        EXPECT_EQ(sdk.DoNotSell(), test.doNotSell) << label;
        EXPECT_TRUE(runtime.Log().Contains("[BrimozaAds] The initialization has succeeded"));
    }
}

TEST(AdsManagerTest, AFailedStartUpStillBootsWithDoNotSellOnAndNoAdverts)
{
    GameWorld game(AdsJson(false, 30, "authorized"));
    Runtime& runtime = game.Boot();
    AdMediation& sdk = AdMediation::Get();
    EXPECT_EQ(runtime.ActiveScene(), 1);
    // In the table above "authorized" goes with DoNotSell off at each age tried, so here it is on
    // because the start-up failed.
    EXPECT_TRUE(sdk.DoNotSell());
    EXPECT_FALSE(sdk.AgeRestrictedUser());
    EXPECT_FALSE(sdk.UserConsent());
    EXPECT_FALSE(sdk.interstitial.closed) << "no advert handlers attached";
    EXPECT_TRUE(runtime.Log().Contains("[BrimozaAds] The initialization has failed"));
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_FALSE(ads.IsRewardedAdLoaded());
    ads.ShowRewardedAd();
    EXPECT_EQ(ads.ProcessStatus, AdProcessStatus::error);
    // Cleared first, so that finding it true shows the call itself let the waiting scene change go
    // on.
    ads.isInterstitialClosed = false;
    ads.ShowInterstitialAd();
    EXPECT_TRUE(ads.isInterstitialClosed);
}

TEST(AdsManagerTest, ARewardedAdvertRewardsOnlyWhenWatchedToTheEnd)
{
    struct Case {
        double watchSeconds;
        AdProcessStatus status;
    };
    const Case cases[] = { { 1.5, AdProcessStatus::rewarded }, { 0.3, AdProcessStatus::closed } };
    for (const Case& test : cases) {
        GameWorld game;
        Runtime& runtime = game.Boot();
        AdsManager& ads = *AdsManager::Instance();
        // Adverts take time to load after Boot; showing one earlier would test the failure path
        // instead.
        ASSERT_TRUE(game.RunUntil([&] { return AdMediation::Get().IsRewardedLoaded(); }));
        ASSERT_TRUE(ads.IsRewardedAdLoaded());
        // Set by the test, so the 0.3 second case can be seen to leave it unchanged until the
        // close.
        ads.ProcessStatus = AdProcessStatus::inProcess;
        ads.ShowRewardedAd();
        // The close button may not exist yet, so it is looked up before its visibility is asked
        // for.
        ASSERT_TRUE(game.RunUntil([&] { return game.runtime->FindByName("AdClose") && game.Shown("AdClose"); }));
        testing::RunSeconds(runtime, test.watchSeconds);
        // The reward comes while the advert is still open. Closing then keeps "rewarded" but turns
        // "inProcess" into "closed".
        EXPECT_EQ(ads.ProcessStatus, test.watchSeconds > 1 ? AdProcessStatus::rewarded : AdProcessStatus::inProcess);
        game.Named("AdClose").Get<Button>()->Tap();
        testing::RunFrames(runtime, 2);
        EXPECT_EQ(ads.ProcessStatus, test.status) << test.watchSeconds;
        EXPECT_TRUE(runtime.Log().Contains("[BrimozaAds] OnRewardAdClosedEvent event received"));
    }
}

TEST(AdsManagerTest, ShowingAnAdvertThatIsNotLoadedFailsToOpen)
{
    // With a fill of 0 no load finds an advert, so nothing is ready however long the game runs.
    GameWorld game(R"({"privacyDialog": false, "fill": 0, "loadSeconds": 0.2})");
    Runtime& runtime = game.Boot();
    AdsManager& ads = *AdsManager::Instance();
    EXPECT_FALSE(ads.IsRewardedAdLoaded());
    ads.isInterstitialClosed = false;
    ads.ShowInterstitialAd();
    EXPECT_TRUE(ads.isInterstitialClosed) << "nothing loaded: the scene change goes on at once";
    EXPECT_TRUE(runtime.Log().Contains("Show Interstitial Ad"));
    EXPECT_TRUE(runtime.Log().Contains("IsRewardedAdLoaded Check"));
}

TEST(AdsManagerTest, ALaterAdFlowRemovesItselfAndTheFirstStaysRegistered)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    AdsManager* first = AdsManager::Instance();
    Entity& second = runtime.Create("SecondAdsManager");
    second.Add<AdsManager>();
    // The second manager is removed by the time one frame has run, and its entity goes with it.
    testing::RunFrames(runtime, 1);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(runtime.FindByName("SecondAdsManager"), nullptr);
}

}
}
