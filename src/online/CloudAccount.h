#pragma once
// The player's account on the game's server, kept alive with the boot scene. Connect makes an
// anonymous player on first use and then syncs: the device's progress is merged into the server's,
// and the merge becomes the device's record. A game that has an account syncs again when it starts,
// so what was won offline reaches the server later. Sign Out forgets the account, not the progress.
#include "core/Component.h"
#include "i18n/EnglishText.h"
#include "online/DeviceAccount.h"
#include "online/HttpWorker.h"
#include <memory>
#include <optional>
#include <string>

namespace brimoza {

class CloudAccount : public Component {
public:
    static CloudAccount* Instance();

    void OnFirstFrame() override;
    void OnFrame() override;
    // An idle menu sleeps; while an answer is awaited it wakes now and then to take it in.
    double QuietFor() const override;

    // Said in the information panel when it is done: synced, offline, no server, or a refusal.
    void Connect();
    void SignOut();

    bool SignedIn() const { return m_account.has_value(); }
    // A request is on its way or its answer not yet taken in.
    bool Busy() const { return m_worker && m_worker->Busy(); }

private:
    static constexpr double AnswerLookSeconds = 0.05;

    bool StartWorker();
    void CreatePlayer();
    void Sync();
    void TakeMergedProgress(const std::string& sent, const HttpAnswer& answer);
    // Logs a request that went wrong and, when the player asked for it, tells them.
    void Failed(const std::string& what, const HttpAnswer& answer);
    void Tell(EnglishText message);

    std::optional<DeviceAccount> m_account;
    std::unique_ptr<HttpWorker> m_worker;
    std::optional<std::string> m_server;
    // An answer to a request made before Sign Out is for an account that is gone.
    int m_signIns { 0 };
    bool m_asking { false };
    // The player tapped Connect for what is on its way (not the start's own sync): the outcome is told.
    bool m_told { false };
};

}
