/*
 * Queues requests for the advertising id and answers them from the input phase of a later frame.
 * The id is obtained on the first answer and held in id_, so later ones reuse it. The object is
 * registered with the world from constructor to destructor, so the world must outlive it.
 */
#include "engine/platform/AdvertisingId.h"

#include <cstdio>
#include <random>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/InstallId.h"

namespace engine {

namespace {

// 8-4-4-4-12 lowercase hex digits, the shape phones hand out.
bool LooksLikeAdvertisingId(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string NewAdvertisingId() {
    std::random_device device;
    char text[40];
    const unsigned a = device(), b = device(), c = device(), d = device(), e = device();
    // The fixed 4 and the bits forced into the fourth group (first digit 8 to b) follow the layout
    // of a random UUID. With b = 0x12345678 the second and third groups are 5678 and 4234. The
    // text takes 36 characters plus the terminator.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%04x%08x", a, b & 0xffffu, (b >> 16) & 0xfffu,
                  (c & 0x3fffu) | 0x8000u, d & 0xffffu, e);
    return text;
}

}  // namespace

AdvertisingId::AdvertisingId(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Input, this);
}

AdvertisingId::~AdvertisingId() {
    world_.RemoveSystem(FramePhase::Input, this);
}

void AdvertisingId::Request(std::function<void(const AdvertisingIdAnswer&)> onAnswer) {
    waiting_.emplace_back(world_.time().frameCount, std::move(onAnswer));
}

void AdvertisingId::RunPhase(World& world) {
    if (waiting_.empty()) {
        return;
    }
    const uint64_t frame = world.time().frameCount;
    std::vector<std::function<void(const AdvertisingIdAnswer&)>> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // Strictly earlier frames only: a request made in frame 10 is answered in frame 11 at the
        // soonest, even if made before this phase ran.
        if (it->first < frame) {
            due.push_back(std::move(it->second));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run after the loop over waiting_ has ended, because one that calls Request appends
    // to that vector and would invalidate its iterators.
    for (auto& onAnswer : due) {
        const AdvertisingIdAnswer answer = Answer();
        if (onAnswer) {
            onAnswer(answer);
        }
    }
}

AdvertisingIdAnswer AdvertisingId::Answer() {
    AdvertisingIdAnswer answer;
    if (id_.empty()) {
        auto* env = world_.FindService<Environment>();
        bool kept = false;
        id_ = KeptInstallId(
            env != nullptr ? env->paths.persistentData : std::filesystem::path{}, kFileName,
            {"advertising id", "8-4-4-4-12 hex digits", LooksLikeAdvertisingId, NewAdvertisingId}, &kept);
        if (!kept) {
            answer.error = "the id is not kept beyond this run";
        }
    }
    answer.id = id_;
    return answer;
}

}  // namespace engine
