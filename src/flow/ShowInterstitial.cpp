/*
 * Starts the interstitial if GameManager has flagged one as due, and otherwise marks it as closed;
 * without an ads manager it does nothing.
 */
#include "flow/ShowInterstitial.h"
#include "ads/AdsManager.h"
#include "flow/GameManager.h"

namespace brimoza {

void ShowInterstitial::OnFirstFrame()
{
    AdsManager* ads = AdsManager::Instance();
    if (!ads)
        return;
    GameManager* game = GameManager::Instance();
    if (game && game->ShowInterstitial)
        ads->ShowInterstitialAd();
    else
        ads->isInterstitialClosed = true;
}

}
