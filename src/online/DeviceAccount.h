#pragma once
// What this device keeps of its player on the server: the player's id and secret, the device's own
// name for the server's hint count, and that count's running totals. The secret is shown to no log.
#include <optional>
#include <string>

namespace brimoza {

struct DeviceAccount {
    std::string player;
    std::string secret;
    std::string device;
    // A count of hints cannot be merged, so the server is told what this device earned and spent
    // in all since it first synced; both only grow. `syncedHints` is the count they were taken to.
    int hintsEarned { 0 };
    int hintsSpent { 0 };
    int syncedHints { 3 };

    static constexpr const char* StoreKey = "CloudAccount";

    // Takes the change of the hint count since the last sync into the totals.
    void CountHints(int hintsNow);

    // None when the store holds no account, or one that does not read (`problem` says why).
    static std::optional<DeviceAccount> Load(std::string& problem);
    void Save() const;
    static void Forget();
};

// A name for this install, made once: "device-" and 16 random hexadecimal digits.
std::string NewDeviceName();

}
