/*
 * Keeps one shader program per draw variant, making it on first need and binding it only when it
 * differs from the last one used. BeginPass has to run before a camera's draws: it gathers view,
 * lights and fog into pass_ and raises passCount_. Use then finds the program by its key and
 * uploads pass_ only if that program has not yet had this pass, so a run of draws of one variant
 * repeats neither the bind nor the upload.
 */
#include "engine/render/gl/ScenePrograms.h"

#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// GLSL wants the version line first, and the body can only test the defines if they come before
// it.
std::string SceneProgramSource(const char* body, const SceneVariant& v) {
    std::string src = "#version 330 core\n";
    src += "#define MODE " + std::to_string(v.mode) + "\n";
    src += "#define TEXTURED " + std::string(v.textured ? "1" : "0") + "\n";
    src += "#define GRAIN " + std::string(v.grain ? "1" : "0") + "\n";
    src += "#define FOG " + std::to_string(v.fog) + "\n";
    src += body;
    return src;
}

void ScenePrograms::Destroy() {
    for (auto& [key, entry] : programs_)
        entry.program.Destroy();
    programs_.clear();
    inUse_ = kNone;
    current_ = nullptr;
}

void ScenePrograms::BeginPass(const FrameData& f, const CameraView& cam) {
    pass_.viewProj = cam.projection * cam.view;
    pass_.camPos = cam.position;
    pass_.lightDir = f.light.hasDirectional ? f.light.direction : glm::vec3(0, -1, 0);
    pass_.lightColor = f.light.hasDirectional ? f.light.color : glm::vec3(0);
    pass_.ambient = f.light.ambient;
    pass_.settings = f.settings;
    pass_.fog = f.settings.fog ? static_cast<int>(f.settings.fogMode) + 1 : 0;
    pass_.time = static_cast<float>(f.time);
    // Entries start at pass 0, so a count of at least 1 makes a new program look stale and get its
    // uniforms.
    ++passCount_;
    inUse_ = kNone;
}

Program& ScenePrograms::Use(int mode, bool textured, bool grain) {
    SceneVariant v;
    v.mode = mode;
    v.textured = textured;
    // Dropping grain outside mode 0 keeps two equal variants from getting separate keys and
    // programs.
    v.grain = grain && mode == 0;
    v.fog = pass_.fog;
    const uint32_t key = v.Key();
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        it = programs_.emplace(key, Entry{}).first;
        Program& p = it->second.program;
        p.Create(SceneProgramSource(kSceneVertex, v).c_str(), SceneProgramSource(kSceneFragment, v).c_str(),
                 "scene");
        p.Use();
        p.Set("u_tex", 0);
        inUse_ = key;
    }
    Entry& e = it->second;
    current_ = &e.program;
    if (key != inUse_) {
        e.program.Use();
        inUse_ = key;
    }
    if (e.pass != passCount_) {
        SetPassUniforms(e.program);
        e.pass = passCount_;
    }
    return e.program;
}

void ScenePrograms::SetPassUniforms(Program& p) const {
    const RenderSettings& s = pass_.settings;
    p.Set("u_viewProj", pass_.viewProj);
    p.Set("u_camPos", pass_.camPos);
    p.Set("u_lightDir", pass_.lightDir);
    p.Set("u_lightColor", pass_.lightColor);
    p.Set("u_ambient", pass_.ambient);
    p.Set("u_fogDensity", s.fogDensity);
    p.Set("u_fogStart", s.fogStart);
    p.Set("u_fogEnd", s.fogEnd);
    p.Set("u_fogColor", s.fogColor);
    p.Set("u_fogColorTop", s.fogColorTop);
    p.Set("u_caustics", s.caustics);
    p.Set("u_surface", s.surfaceHeight);
    p.Set("u_time", pass_.time);
}

}  // namespace engine::gl
