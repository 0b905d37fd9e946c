#pragma once
// Our local stand-in for an ad-mediation SDK: it plays the network's part faithfully enough for the
// game's ad flow to be built and tested against it. It starts up (after its privacy dialog, once per
// install), loads one interstitial and one rewarded advert by itself, loads again after each showing,
// and shows an advert as a full-screen overlay with a countdown and a close button.
//
// Every event reaches the game through World().Post, so it runs at the start of a later frame on the
// main thread, never inside the call that caused it. All timing is in real seconds, so a paused game
// (time scale 0) still sees its adverts load and play.
//
// There is one SDK a runtime: Get() makes it on first use and makes a fresh one for a new runtime.
// Posted events never outlive their runtime, and the SDK of a runtime is only replaced once that
// runtime is gone, so the events may hold `this`.
#include "adsdk/AdConfig.h"
#include "adsdk/AdInstallState.h"
#include "adsdk/AdTypes.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include <cstdint>
#include <functional>
#include <string>

namespace brimoza {

class Component;
class Entity;
class Label;

class AdMediation {
public:
    static AdMediation& Get();
    static constexpr const char* LogTag = "[BrimozaAds]";

    void Configure(AdSdkSettings settings);
    void Initialize();
    std::function<void(bool success, const AdError& error)> onInitialized;

    int UserAge() const { return m_config.userAge; }
    TrackingStatus Tracking() const { return m_config.tracking; }

    // The three privacy flags: consent (GDPR), age-restricted user (COPPA), do-not-sell (CCPA).
    void SetUserConsent(bool consent) { m_userConsent = consent; }
    void SetAgeRestrictedUser(bool restricted) { m_ageRestrictedUser = restricted; }
    void SetDoNotSell(bool doNotSell) { m_doNotSell = doNotSell; }
    bool UserConsent() const { return m_userConsent; }
    bool AgeRestrictedUser() const { return m_ageRestrictedUser; }
    bool DoNotSell() const { return m_doNotSell; }

    struct InterstitialEvents {
        std::function<void()> loaded;
        std::function<void(const AdError&)> loadFailed;
        std::function<void()> opened;
        std::function<void(const AdError&)> openFailed;
        std::function<void()> closed;
    };
    struct RewardedEvents {
        std::function<void()> loaded;
        std::function<void(const AdError&)> loadFailed;
        std::function<void()> opening;
        std::function<void()> opened;
        std::function<void(const AdError&)> openFailed;
        std::function<void()> closed;
        std::function<void()> earned;
    };
    InterstitialEvents interstitial;
    RewardedEvents rewarded;

    bool IsInterstitialLoaded() const { return m_interstitialSlot.loaded; }
    void ShowInterstitial() { Show(Format::Interstitial); }
    bool IsRewardedLoaded() const { return m_rewardedSlot.loaded; }
    void ShowRewarded() { Show(Format::Rewarded); }
    // An advert takes the whole screen from the moment it is shown until it is closed.
    bool IsShowing() const { return m_showing; }

private:
    enum class Format {
        Interstitial,
        Rewarded
    };
    // One advert of a format at a time: loading, then loaded until it is shown.
    struct Slot {
        bool loaded { false };
        int loadsFinished { 0 };
    };

    AdMediation();
    Component& Clock();
    Slot& SlotOf(Format format) { return format == Format::Interstitial ? m_interstitialSlot : m_rewardedSlot; }

    void ShowPrivacyDialog();
    void AcceptPrivacy();
    void SayNoBrowser(const std::string& address);
    Routine StartUp();
    Routine LoadUntilFilled(Format format);
    bool FinishLoad(Format format);

    void Show(Format format);
    void Present(Format format);
    Routine CountDown(Handle<Label> countdown, Format format);
    void Close(Format format);

    template <class Act>
    void Deliver(Format format, Act act);

    std::uint64_t m_runtimeId;
    AdConfig m_config;
    AdInstallState m_installState;
    AdSdkSettings m_settings;
    bool m_initializeCalled { false };
    bool m_userConsent { false };
    bool m_ageRestrictedUser { false };
    bool m_doNotSell { false };
    bool m_showing { false };
    Slot m_interstitialSlot;
    Slot m_rewardedSlot;
    Handle<Entity> m_clock;
    Handle<Entity> m_privacyDialog;
    Handle<Entity> m_overlay;
};

}
