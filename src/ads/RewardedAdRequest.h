#pragma once
// RewardedAdRequest - a rewarded advert that the player asked for (a free hint, a skipped level), as
// every requester follows it: shown when one is loaded, waited for while it runs, and its outcome
// taken back, so that the next request starts afresh.
#include "core/Routine.h"
#include "i18n/EnglishText.h"
#include <functional>

namespace brimoza {

// `rewarded` runs once the advert was watched to the end; `tell` gives the player the message when no
// advert could be shown or it failed. Nothing runs when the ad flow is gone by the end. Started as a
// routine of the requester, it ends with the requester.
Routine WatchRewardedAd(std::function<void()> rewarded, std::function<void(EnglishText)> tell);

}
