#include "adsdk/AdMediation.h"
#include "adsdk/AdScreens.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/platform/WebAddress.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace brimoza {

namespace {
constexpr double StartUpSeconds = 0.1;
// Whole seconds are shown rounded up. Frames of 1/60 s add up to a second only within rounding, and
// the slack keeps a countdown that has just reached a second from showing one second too many.
constexpr double CountdownSlack = 1e-6;

const AdError NoError {};
const AdError InitializationFailed { 1, "initialization failed (configured)" };
const AdError NoFill { 2, "no fill" };
const AdError NothingLoaded { 3, "no advert loaded" };
const AdError AlreadyShowing { 4, "another advert is showing" };

// The SDK's background work hangs on this kept-alive object, so scene changes do not end it.
struct AdSdkClock final : Component { };

void Log(const std::string& line) { World().Log().Write(std::string(AdMediation::LogTag) + " " + line); }

template <class Handler, class... Args>
void Call(const Handler& handler, const Args&... args)
{
    if (!handler)
        return;
    // A handler may replace itself while it runs.
    Handler running = handler;
    running(args...);
}

int WholeSecondsLeft(double remaining) { return std::max(0, static_cast<int>(std::ceil(remaining - CountdownSlack))); }
}

std::string AdError::ToString() const { return code == 0 ? "none" : message + " (code " + std::to_string(code) + ")"; }

AdMediation& AdMediation::Get()
{
    static std::unique_ptr<AdMediation> current;
    if (!current || current->m_runtimeId != World().Id())
        current.reset(new AdMediation());
    return *current;
}

AdMediation::AdMediation()
    : m_runtimeId(World().Id())
    , m_config(LoadAdConfig(World(), Log))
    , m_installState(World().Config().dataDir, Log)
{
}

void AdMediation::Configure(AdSdkSettings settings) { m_settings = std::move(settings); }

void AdMediation::Initialize()
{
    if (m_initializeCalled) {
        Log("Initialize was called again; the SDK starts only once");
        return;
    }
    m_initializeCalled = true;
    if (m_settings.privacyDialogEnabled && m_config.privacyDialog && !m_installState.PrivacyDialogShown())
        ShowPrivacyDialog();
    else
        Clock().StartRoutine(StartUp());
}

Component& AdMediation::Clock()
{
    if (Entity* clock = m_clock.Get(); clock && !clock->IsDestroyed())
        return *clock->Get<AdSdkClock>();
    Entity& clock = World().Create("AdMediationClock");
    World().KeepAlive(clock);
    m_clock = clock.GetHandle();
    return clock.Add<AdSdkClock>();
}

template <class Act>
void AdMediation::Deliver(Format format, Act act)
{
    World().Post([this, format, act] {
        if (format == Format::Interstitial)
            act(interstitial);
        else
            act(rewarded);
    });
}

void AdMediation::ShowPrivacyDialog()
{
    std::string address = m_settings.userAgreementUrl;
    Entity& dialog = BuildPrivacyDialog(World(), {
                                                     .openPolicy = [this, address] { OpenWebAddress(address, Clock(), [this, address] { SayNoBrowser(address); }); },
                                                     .accept = [this] { AcceptPrivacy(); },
                                                 });
    m_privacyDialog = dialog.GetHandle();
}

void AdMediation::SayNoBrowser(const std::string& address)
{
    Entity* dialog = m_privacyDialog.Get();
    Entity* note = dialog ? dialog->FindChild("AdPrivacyNoBrowser") : nullptr;
    if (!note)
        return;
    note->Get<Label>()->text = "No browser could be opened. The privacy policy is at " + address;
    note->Show();
}

void AdMediation::AcceptPrivacy()
{
    Entity* dialog = m_privacyDialog.Get();
    if (!dialog || dialog->IsDestroyed())
        return;
    World().Destroy(*dialog);
    m_installState.MarkPrivacyDialogShown();
    Clock().StartRoutine(StartUp());
}

Routine AdMediation::StartUp()
{
    co_await RealSeconds(StartUpSeconds);
    bool success = m_config.initSucceeds;
    World().Post([this, success] { Call(onInitialized, success, success ? NoError : InitializationFailed); });
    if (!success)
        co_return;
    Clock().StartRoutine(LoadUntilFilled(Format::Interstitial));
    Clock().StartRoutine(LoadUntilFilled(Format::Rewarded));
}

// A failed load is retried at once, so the next answer comes one load time later.
Routine AdMediation::LoadUntilFilled(Format format)
{
    do
        co_await RealSeconds(m_config.loadSeconds);
    while (!FinishLoad(format));
}

// The advert counts as loaded from the moment the game hears so, never before.
bool AdMediation::FinishLoad(Format format)
{
    if (!LoadIsFilled(SlotOf(format).loadsFinished++, m_config.fill)) {
        Deliver(format, [](auto& events) { Call(events.loadFailed, NoFill); });
        return false;
    }
    Deliver(format, [this, format](auto& events) {
        SlotOf(format).loaded = true;
        Call(events.loaded);
    });
    return true;
}

// The advert is taken at once, so a second show in the same frame finds nothing to show.
void AdMediation::Show(Format format)
{
    Slot& slot = SlotOf(format);
    if (!slot.loaded || m_showing) {
        AdError error = slot.loaded ? AlreadyShowing : NothingLoaded;
        Deliver(format, [error](auto& events) { Call(events.openFailed, error); });
        return;
    }
    slot.loaded = false;
    m_showing = true;
    World().Post([this, format] { Present(format); });
}

void AdMediation::Present(Format format)
{
    bool isRewarded = format == Format::Rewarded;
    if (isRewarded)
        Call(rewarded.opening);
    AdvertScreen screen = BuildAdvertScreen(World(), isRewarded);
    m_overlay = screen.root.GetHandle();
    screen.close.AddTapListener([this, format] { Close(format); });
    screen.canvas.StartRoutine(CountDown(HandleTo(screen.countdown), format));
    Call(isRewarded ? rewarded.opened : interstitial.opened);
}

// Runs on the overlay, so closing the advert ends the countdown and a reward can no longer come.
Routine AdMediation::CountDown(Handle<Label> countdown, Format format)
{
    const double end = World().clock.realTime + m_config.advertSeconds;
    for (;;) {
        double remaining = end - World().clock.realTime;
        int left = WholeSecondsLeft(remaining);
        if (Label* label = countdown.Get())
            label->text = std::to_string(left);
        if (left == 0)
            break;
        co_await RealSeconds(remaining - (left - 1));
    }
    if (format == Format::Rewarded)
        World().Post([this] { Call(rewarded.earned); });
}

void AdMediation::Close(Format format)
{
    Entity* overlay = m_overlay.Get();
    if (!overlay || overlay->IsDestroyed())
        return;
    World().Destroy(*overlay);
    m_showing = false;
    Deliver(format, [](auto& events) { Call(events.closed); });
    Clock().StartRoutine(LoadUntilFilled(format));
}

}
