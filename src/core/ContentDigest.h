#pragma once
#include <string>
#include <string_view>

namespace brimoza {

// A digest of some bytes, FNV-1a 64 as 16 lowercase hex digits: it tells a text cut short or changed
// from the one it was made of, and names one version of a file. Not a secret's hash: it protects
// nothing from someone who wants a collision.
std::string ContentDigest(std::string_view bytes);

}
