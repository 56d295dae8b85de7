/*
 * Forwards addresses to a replaceable function; SetOpener swaps an empty one for OpenUrl, so Open
 * can call it without a check.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/platform/WindowDriver.h"

namespace engine {

UrlOpener::UrlOpener(World& /*world*/) : opener_(OpenUrl) {}

bool UrlOpener::Open(const std::string& url) const {
    return opener_(url);
}

void UrlOpener::SetOpener(std::function<bool(const std::string&)> opener) {
    opener_ = opener ? std::move(opener) : std::function<bool(const std::string&)>(OpenUrl);
}

}  // namespace engine
