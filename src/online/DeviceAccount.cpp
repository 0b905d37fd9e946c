/*
 * Keeps the account as one JSON text under one store key and turns the hint count into two running
 * totals. Load, Save and Forget go straight to the store, so a change made by CountHints lasts
 * only once Save is called. A stored account that lacks a field or breaks a rule is given back as
 * none, with the reason.
 */
#include "online/DeviceAccount.h"
#include "core/JsonSyntax.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include <nlohmann/json.hpp>
#include <random>

namespace brimoza {

// Only the net change since the last call is seen: with syncedHints at 3, a count of 5 adds 2 to
// hintsEarned, and a later 4 adds 1 to hintsSpent. Moving syncedHints to the new count keeps a
// change from being counted twice.
void DeviceAccount::CountHints(int hintsNow)
{
    if (hintsNow > syncedHints)
        hintsEarned += hintsNow - syncedHints;
    else
        hintsSpent += syncedHints - hintsNow;
    syncedHints = hintsNow;
}

std::optional<DeviceAccount> DeviceAccount::Load(std::string& problem)
{
    KeyValueStore& store = World().Store();
    if (!store.HasKey(StoreKey))
        return std::nullopt;
    JsonRead<nlohmann::json> read = ReadJson(store.GetString(StoreKey));
    try {
        if (!read.value)
            throw std::runtime_error(read.problem);
        const nlohmann::json& json = *read.value;
        // A missing key makes at throw, and a value it cannot convert makes get throw; the catch
        // below turns both into the reason.
        DeviceAccount account { json.at("player").get<std::string>(), json.at("secret").get<std::string>(),
            json.at("device").get<std::string>(), json.at("hintsEarned").get<int>(), json.at("hintsSpent").get<int>(),
            json.at("syncedHints").get<int>() };
        if (account.player.empty() || account.secret.empty() || account.device.empty() || account.hintsEarned < 0 || account.hintsSpent < 0)
            throw std::runtime_error("an empty id or a negative count");
        return account;
    } catch (const std::exception& error) {
        problem = std::string("the stored account does not read: ") + error.what();
        return std::nullopt;
    }
}

void DeviceAccount::Save() const
{
    nlohmann::json json { { "player", player }, { "secret", secret }, { "device", device }, { "hintsEarned", hintsEarned },
        { "hintsSpent", hintsSpent }, { "syncedHints", syncedHints } };
    World().Store().SetString(StoreKey, json.dump());
}

void DeviceAccount::Forget() { World().Store().DeleteKey(StoreKey); }

std::string NewDeviceName()
{
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name = "device-";
    for (int i = 0; i < 16; ++i)
        name += "0123456789abcdef"[digit(source)];
    return name;
}

}
