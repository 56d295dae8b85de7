#pragma once
// Where the game sends the player to an outside address (a store page): a
// world service whose opener is the desktop's (OpenUrl) unless a test or a
// headless run puts another in its place, so nothing outside the game opens
// from a test.

#include <functional>
#include <string>

namespace engine {

class World;

class UrlOpener {
public:
    explicit UrlOpener(World& world);

    // False (logged) when the address could not be handed on.
    bool Open(const std::string& url) const;

    // Replaces the opener; an empty function restores the desktop's.
    void SetOpener(std::function<bool(const std::string&)> opener);

private:
    std::function<bool(const std::string&)> opener_;
};

}  // namespace engine
