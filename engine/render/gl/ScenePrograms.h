#pragma once
// The programs that shade meshes, lines and billboards: one per kind of draw,
// so no pixel pays for a path it does not take.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/FrameData.h"
#include "engine/render/gl/GlResources.h"

namespace engine::gl {

// Which scene program a draw needs; see kSceneVertex for what each field leaves out.
struct SceneVariant {
    int mode = 0;  // 0 lit, 1 unlit, 2 additive, 3 night vision, 4 soft particle
    bool textured = false;
    bool grain = false;
    int fog = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    uint32_t Key() const {
        return static_cast<uint32_t>(mode) | (textured ? 8U : 0U) | (grain ? 16U : 0U) |
               (static_cast<uint32_t>(fog) << 5);
    }
};

// `body` (kSceneVertex or kSceneFragment) with the version line and the variant's defines.
std::string SceneProgramSource(const char* body, const SceneVariant& v);

// Each program is made the first time a draw needs it and takes a camera's view, lights and fog
// the first time it is used while that camera draws.
class ScenePrograms {
public:
    void Destroy();
    // The camera whose draws follow.
    void BeginPass(const FrameData& f, const CameraView& cam);
    // The program for one kind of draw, in use; its material uniforms are the caller's to set.
    Program& Use(int mode, bool textured, bool grain);
    // The program of the last Use: the draw being made.
    Program& current() { return *current_; }
    // Another program was put in use: the next Use binds its own again.
    void Forget() { inUse_ = kNone; }

private:
    struct Entry {
        Program program;
        uint64_t pass = 0;  // the pass whose uniforms it holds
    };
    struct PassUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 camPos{0.0f};
        glm::vec3 lightDir{0, -1, 0};
        glm::vec3 lightColor{0.0f};
        glm::vec3 ambient{0.0f};
        RenderSettings settings;
        int fog = 0;
        float time = 0;
    };
    static constexpr uint32_t kNone = ~0U;

    void SetPassUniforms(Program& p) const;

    std::unordered_map<uint32_t, Entry> programs_;  // by SceneVariant::Key
    uint32_t inUse_ = kNone;
    Program* current_ = nullptr;
    PassUniforms pass_;
    uint64_t passCount_ = 0;
};

}  // namespace engine::gl
