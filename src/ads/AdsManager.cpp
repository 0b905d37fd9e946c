/*
 * Turns the SDK's events into state that the rest of the game can poll. Initialize either skips
 * the SDK or starts it; the start event then passes on the privacy settings, attaches the advert
 * handlers and lets the boot go on. From then on the show methods hand over to the SDK, and the
 * handlers write the outcome into the public flags. Until a start has succeeded, sdkInitialized
 * keeps requests away from the SDK and they end at once.
 */
#include "ads/AdsManager.h"
#include "adsdk/AdMediation.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "progress/DataSaver.h"
#include "settings/GameSettings.h"

namespace brimoza {

namespace {
Handle<AdsManager> g_instance;
}

AdsManager* AdsManager::Instance() { return g_instance.Get(); }

// The first ad flow registers itself and survives scene changes; any later one removes itself.
void AdsManager::OnCreated()
{
    // Returning here leaves the first registration as it is: the newcomer is neither kept alive
    // nor written into g_instance.
    if (g_instance) {
        World().Destroy(Owner());
        return;
    }
    World().KeepAlive(Owner());
    g_instance = HandleTo(*this);
}

void AdsManager::Initialize(std::function<void()> callback)
{
    // With adverts removed the SDK is not started and sdkInitialized stays false, so rewarded
    // requests find nothing loaded and interstitials count as closed at once.
    if (!DataSaver::PlayerData().AdRemoved()) {
        // Errors raised while starting the SDK are dropped: the boot goes on through the callback.
        try {
            AdMediation& sdk = AdMediation::Get();
            sdk.Configure({ .privacyDialogEnabled = true, .userAgreementUrl = GameSettings::Get().privacyPolicyUrl });
            Handle<AdsManager> self = HandleTo(*this);
            // Set before sdk.Initialize(), so that an answer given during that call is not missed.
            // It holds a handle instead of this, because the answer may come after the component
            // has gone.
            sdk.onInitialized = [self, callback](bool success, const AdError& error) {
                if (AdsManager* live = self.Get())
                    live->OnSdkInitializedEvent(success, error, callback);
            };
            sdk.Initialize();
            return;
        } catch (const std::exception&) {
        }
    }
    if (callback)
        callback();
}

void AdsManager::OnSdkInitializedEvent(bool success, const AdError& error, const std::function<void()>& callback)
{
    AdMediation& sdk = AdMediation::Get();
    std::string tag = AdMediation::LogTag;
    World().Log().Write(tag + " OnSdkInitializedEvent, success:" + (success ? "True" : "False") + ", error: " + error.ToString());
    if (success) {
        World().Log().Write(tag + " The initialization has succeeded");
        sdkInitialized = true;
        int age = sdk.UserAge();
        // Two age limits apply: under 13 counts as restricted, and consent needs both tracking
        // permission and an age of 16 or more. A user of 14 who authorised tracking is thus
        // unrestricted but without consent.
        sdk.SetAgeRestrictedUser(age < 13);
        bool authorised = sdk.Tracking() == TrackingStatus::Authorized;
        sdk.SetUserConsent(authorised && age > 15);
        sdk.SetDoNotSell(!authorised);
        CreateAndLoadSilentInterstitialAd();
        CreateAndLoadRewarded();
    } else {
        World().Log().Write(tag + " The initialization has failed");
        sdk.SetDoNotSell(true);
        sdk.SetAgeRestrictedUser(false);
        sdk.SetUserConsent(false);
    }
    if (callback)
        callback();
}

void AdsManager::LogEvent(const std::string& text) { World().Log().Write(std::string(AdMediation::LogTag) + " " + text); }

// Handlers only attach: the SDK loads adverts, and loads again after each showing, by itself.
void AdsManager::CreateAndLoadSilentInterstitialAd()
{
    Handle<AdsManager> self = HandleTo(*this);
    auto& events = AdMediation::Get().interstitial;
    // Wraps a handler so that it accepts whatever arguments its event passes and does nothing once
    // the component is gone.
    auto withSelf = [self](auto act) {
        return [self, act](auto&&... args) {
            if (AdsManager* live = self.Get())
                act(*live, args...);
        };
    };
    events.loaded = withSelf([](AdsManager& ads) { ads.LogEvent("NoCode Interstitial ad loaded"); });
    events.loadFailed = withSelf([](AdsManager& ads, const AdError& error) {
        ads.LogEvent("NoCode Interstitial ad load failed, error - " + error.ToString());
    });
    events.opened = withSelf([](AdsManager& ads) { ads.LogEvent("NoCode Interstitial ad opened"); });
    // An advert that fails to open counts as closed, or a scene change waiting on the flag would
    // not go on.
    events.openFailed = withSelf([](AdsManager& ads, const AdError& error) {
        ads.LogEvent("NoCode Interstitial ad open failed, error - " + error.ToString());
        ads.isInterstitialClosed = true;
    });
    events.closed = withSelf([](AdsManager& ads) {
        ads.LogEvent("NoCode Interstitial ad closed - AdBreaks");
        ads.isInterstitialClosed = true;
    });
}

void AdsManager::CreateAndLoadRewarded()
{
    Handle<AdsManager> self = HandleTo(*this);
    auto& events = AdMediation::Get().rewarded;
    auto withSelf = [self](auto act) {
        return [self, act](auto&&... args) {
            if (AdsManager* live = self.Get())
                act(*live, args...);
        };
    };
    events.loaded = withSelf([](AdsManager& ads) { ads.LogEvent("OnRewardAdLoadedEvent event received"); });
    events.loadFailed = withSelf([](AdsManager& ads, const AdError& error) {
        ads.LogEvent("OnRewardAdLoadFailedEvent event received with error: " + error.ToString());
    });
    events.opening = withSelf([](AdsManager& ads) { ads.LogEvent("OnRewardAdOpeningEvent event received"); });
    events.opened = withSelf([](AdsManager& ads) { ads.LogEvent("OnRewardAdOpenedEvent event received"); });
    events.openFailed = withSelf([](AdsManager& ads, const AdError& error) {
        ads.LogEvent("OnRewardAdOpenFailedEvent event received with error: " + error.ToString());
        ads.ProcessStatus = AdProcessStatus::error;
    });
    // Closing must not erase a reward already earned: earned and then closed stays rewarded, while
    // closing without a reward ends as closed.
    events.closed = withSelf([](AdsManager& ads) {
        ads.LogEvent("OnRewardAdClosedEvent event received");
        if (ads.ProcessStatus != AdProcessStatus::rewarded)
            ads.ProcessStatus = AdProcessStatus::closed;
    });
    events.earned = withSelf([](AdsManager& ads) {
        ads.LogEvent("OnRewardAdEarnedEvent event received");
        ads.ProcessStatus = AdProcessStatus::rewarded;
    });
}

void AdsManager::ShowInterstitialAd()
{
    if (sdkInitialized) {
        World().Log().Write("Show Interstitial Ad");
        AdMediation& sdk = AdMediation::Get();
        if (sdk.IsInterstitialLoaded()) {
            sdk.ShowInterstitial();
            return;
        }
    }
    // Nothing could be shown, so the wait ends at once. This class only raises the flag; a caller
    // who waits on it must clear it before asking.
    isInterstitialClosed = true;
}

bool AdsManager::IsAdvertShowing() const { return sdkInitialized && AdMediation::Get().IsShowing(); }

bool AdsManager::IsRewardedAdLoaded()
{
    World().Log().Write("IsRewardedAdLoaded Check");
    return sdkInitialized && AdMediation::Get().IsRewardedLoaded();
}

void AdsManager::ShowRewardedAd()
{
    if (sdkInitialized)
        AdMediation::Get().ShowRewarded();
    else
        ProcessStatus = AdProcessStatus::error;
}

bool AdsManager::StartRewardedAd()
{
    if (!IsRewardedAdLoaded())
        return false;
    // Set before showing: a handler that fires during the call can then still write its result,
    // and a status left from the previous advert cannot end the wait early.
    ProcessStatus = AdProcessStatus::inProcess;
    ShowRewardedAd();
    return true;
}

bool AdsManager::RewardedAdInProcess()
{
    // A missing ad flow counts as not in process, so that a routine waiting on this ends.
    AdsManager* ads = Instance();
    return ads && ads->ProcessStatus == AdProcessStatus::inProcess;
}

}
