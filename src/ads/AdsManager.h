#pragma once
// The game's one gateway to the advert SDK: it starts the SDK with the privacy settings, listens to
// its interstitial and rewarded adverts and publishes two flags that routines poll once a frame:
// `isInterstitialClosed` for scene changes and `ProcessStatus` for rewarded adverts.
#include "ads/AdProcessStatus.h"
#include "core/Component.h"
#include <functional>
#include <string>

namespace brimoza {

struct AdError;

class AdsManager : public Component {
public:
    bool isInterstitialClosed { false };
    AdProcessStatus ProcessStatus { AdProcessStatus::inProcess };

    static AdsManager* Instance();

    void Initialize(std::function<void()> callback);
    void ShowInterstitialAd();
    bool IsRewardedAdLoaded();
    void ShowRewardedAd();
    // The rewarded advert as its requesters use it: a loaded advert is shown with `ProcessStatus`
    // set to `inProcess` (false when none is loaded), and the requester waits while
    // `RewardedAdInProcess()` holds, then reads how it ended.
    bool StartRewardedAd();
    static bool RewardedAdInProcess();
    bool SdkInitialized() const { return sdkInitialized; }
    bool IsAdvertShowing() const;

    void OnCreated() override;

private:
    void OnSdkInitializedEvent(bool success, const AdError& error, const std::function<void()>& callback);
    void CreateAndLoadSilentInterstitialAd();
    void CreateAndLoadRewarded();
    void LogEvent(const std::string& text);

    bool sdkInitialized { false };
};

}
