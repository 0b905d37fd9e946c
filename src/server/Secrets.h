#pragma once
// A player's credentials, made and checked with libsodium. A secret is 32 bytes from the system's
// random source, so it cannot be guessed and needs no slow password hash: a keyed BLAKE2b hash with
// a salt of the player's own is enough to keep a stolen database from giving any secret away, and
// costs nothing per request, however many clients sync at once.
#include <string>
#include <string_view>

namespace brimoza::server {

struct NewCredentials {
    std::string playerId;     // 32 hex digits
    std::string secret;       // 43 characters of base64url: the only copy, for the device
    std::string salt;         // hex
    std::string secretHash;   // hex
};

NewCredentials MakeCredentials();

// Whether a player id has the form MakeCredentials gives (it is checked before any look-up).
bool IsPlayerId(std::string_view text);

// Whether `secret` hashes with `salt` to `secretHash`, compared in constant time. A secret of the
// wrong form, or a salt or hash that is not hex, never matches.
bool SecretMatches(std::string_view secret, std::string_view salt, std::string_view secretHash);

}
