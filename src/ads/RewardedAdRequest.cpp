/*
 * Drives one rewarded advert as a coroutine: start it, wait until its status leaves inProcess,
 * then report the outcome.
 */
#include "ads/RewardedAdRequest.h"
#include "ads/AdsManager.h"

namespace brimoza {

Routine WatchRewardedAd(std::function<void()> rewarded, std::function<void(EnglishText)> tell)
{
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->StartRewardedAd()) {
        tell(EnglishText::VideoNotAvailable);
        co_return;
    }
    co_await While(AdsManager::RewardedAdInProcess);
    // Fetched again because the ad flow may have gone during the wait.
    ads = AdsManager::Instance();
    if (!ads)
        co_return;
    if (ads->ProcessStatus == AdProcessStatus::rewarded)
        rewarded();
    else if (ads->ProcessStatus == AdProcessStatus::error)
        tell(EnglishText::SomethingWentWrong);
    ads->ProcessStatus = AdProcessStatus::finished;
}

}
