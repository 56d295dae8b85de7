#pragma once
// GLSL 3.30 sources of the backend's programs. Fog and lighting are per pixel:
// per-vertex fog smears across the large seabed triangles.

namespace engine::gl {

// The scene programs are built per draw kind from one source (see SceneProgramSource): the
// defines MODE (0 lit, 1 unlit, 2 additive, 3 night vision, 4 soft particle), TEXTURED, GRAIN
// and FOG (0 none, 1 linear, 2 exponential, 3 exponential squared) leave out what a draw does
// not use. A software rasteriser runs both sides of every branch on every pixel, so one program
// with uniform switches paid for the texture, the three fog curves and the night look everywhere.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMat;
uniform float u_time;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
#if MODE == 0
out vec3 v_caustic;
#endif
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
#if MODE == 0
    // Phases of three wandering ripples of light from the waves above. They vary slowly over
    // a few units, so they are found per vertex; only the sharp bright lines are made per pixel.
    vec2 p = w.xz;
    float t = u_time;
    v_caustic = vec3(p.x * 0.9 + t * 0.8 + 1.7 * sin(p.y * 0.6 + t * 0.45),
                     p.y * 0.8 - t * 0.7 + 1.7 * sin(p.x * 0.7 - t * 0.35),
                     (p.x + p.y) * 0.55 + t * 0.5 + 1.3 * sin(p.x * 0.3 - p.y * 0.4));
#endif
    v_normal = u_normalMat * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProj * w;
}
)";

// Shared by the scene and the background: the colour of open water seen along a unit direction.
#define REEF_WATER_GLSL                                       \
    "uniform vec4 u_fogColor;\n"                              \
    "uniform vec4 u_fogColorTop;\n"                           \
    "vec3 waterColor(vec3 dir) {\n"                           \
    "    float t = smoothstep(-0.3, 0.9, dir.y);\n"           \
    "    return mix(u_fogColor.rgb, u_fogColorTop.rgb, t);\n" \
    "}\n"                                                     \
    "float hash12(vec2 p) {\n"                                \
    "    vec3 p3 = fract(vec3(p.xyx) * 0.1031);\n"            \
    "    p3 += dot(p3, p3.yzx + 33.33);\n"                    \
    "    return fract((p3.x + p3.y) * p3.z);\n"               \
    "}\n"

inline constexpr const char* kSceneFragment = REEF_WATER_GLSL R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
#if MODE == 0
in vec3 v_caustic;
#endif
uniform vec4 u_color;
uniform vec4 u_emission;
uniform sampler2D u_tex;
uniform float u_tiling;
uniform float u_grain;
uniform vec3 u_camPos;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_fogDensity;
uniform float u_fogStart;
uniform float u_fogEnd;
uniform float u_caustics;
uniform float u_surface;
out vec4 o_color;

float fogFactor(float d) {
#if FOG == 1
    return clamp((d - u_fogStart) / max(u_fogEnd - u_fogStart, 1e-4), 0.0, 1.0);
#elif FOG == 2
    return 1.0 - exp(-u_fogDensity * d);
#elif FOG == 3
    float k = u_fogDensity * d;
    return 1.0 - exp(-k * k);
#else
    return 0.0;
#endif
}

// Bright wandering lines, as sunlight focused by the waves above.
float caustic(vec3 phase) {
    vec3 k = 1.0 - abs(sin(phase));
    vec3 k2 = k * k;
    vec3 k6 = k2 * k2 * k2;
    return k6.x + k6.y + 0.6 * k6.z * k2.z;
}

void main() {
    vec4 base = u_color * v_color;
#if TEXTURED
    base *= texture(u_tex, v_uv * u_tiling);
#endif
    vec3 toCam = u_camPos - v_world;
    float dist = max(length(toCam), 1e-4);
    vec3 V = toCam / dist;
#if MODE == 4
    float r = length(v_uv - vec2(0.5)) * 2.0;
    base.a *= 1.0 - smoothstep(0.3, 1.0, r);
#endif
#if MODE == 0 || MODE == 3
    vec3 N = normalize(v_normal);
    if (dot(N, V) < 0.0) N = -N;  // two-sided: fins and leaves are single sheets
#endif
#if MODE == 3
    float rim = pow(1.0 - max(dot(N, V), 0.0), 2.0);
    o_color = vec4(vec3(0.25, 1.0, 0.35) * (0.6 + 1.6 * rim) + base.rgb * 0.15, 1.0);
#else
    vec3 col;
#if MODE == 0
    float depthLight = clamp(1.0 - (u_surface - v_world.y) * 0.012, 0.4, 1.0);
    float ndl = max(dot(N, -u_lightDir), 0.0);
    float up = clamp(N.y, 0.0, 1.0);
    // Only surfaces facing up catch the ripples.
    float ca = up > 0.05 && u_caustics > 0.0 ? caustic(v_caustic) * u_caustics * up * up * depthLight : 0.0;
    float sky = 0.75 + 0.25 * N.y;  // water above is brighter than the sand below
    vec3 light = u_ambient * sky + u_lightColor * (ndl * depthLight + ca);
#if GRAIN
    float g = hash12(floor(v_world.xz * 60.0)) - 0.5;
    base.rgb *= 1.0 + g * u_grain;
#endif
    float rimBase = 1.0 - max(dot(N, V), 0.0);
    float rim = rimBase * rimBase * rimBase * 0.35;
    col = base.rgb * light + rim * waterColor(-V) + u_emission.rgb;
#else
    col = base.rgb + u_emission.rgb;
#endif
    float f = fogFactor(dist);
#if MODE == 2 || MODE == 4
    col *= 1.0 - f;  // glows fade out in the murk instead of turning blue
#else
    col = mix(col, waterColor(-V), f);
#endif
    o_color = vec4(col, base.a);
#endif
}
)";

inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The smaller 3D view scaled up onto the screen. A plain textured triangle: the rasteriser's
// framebuffer blit with linear filtering costs half as much again.
inline constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_src;
out vec4 o_color;
void main() {
    o_color = texture(u_src, v_uv);
}
)";

// The water behind everything: drawn after the opaque meshes at the far plane,
// so only the pixels they leave open are shaded.
inline constexpr const char* kFarPlaneVertex = R"(#version 330 core
uniform mat4 u_invViewProj;
uniform vec3 u_camPos;
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    // The view ray is linear across the screen, so it is found per corner, not per pixel.
    vec4 farP = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = farP.xyz / farP.w - u_camPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kWaterFragment = "#version 330 core\n" REEF_WATER_GLSL R"(
in vec3 v_dir;
uniform vec3 u_lightDir;
uniform float u_time;
out vec4 o_color;
void main() {
    vec3 dir = normalize(v_dir);
    vec3 col = waterColor(dir);
    // Shafts of light slanting down from the surface, and the glow around the sun.
    float up = max(dir.y, 0.0);
    float shafts = 0.5 + 0.5 * sin(dir.x * 23.0 + sin(dir.z * 7.0 + u_time * 0.3) * 2.0 + u_time * 0.2);
    col += vec3(0.10, 0.16, 0.16) * (up * up) * shafts;
    float sun = max(dot(dir, -u_lightDir), 0.0);
    float sun8 = sun * sun;
    sun8 *= sun8;
    sun8 *= sun8;
    col += vec3(0.12, 0.16, 0.14) * (sun8 * sun8 * sun8);
    o_color = vec4(col, 1.0);
}
)";

inline constexpr const char* kEffectFragment = "#version 330 core\n" REEF_WATER_GLSL R"(
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec4 u_rect;  // viewport in target pixels: x, y, w, h
uniform vec2 u_srcSize;
uniform vec4 u_tint;
uniform float u_brightness;
uniform float u_noise;
uniform float u_scan;
uniform float u_lines;
uniform float u_vignette;
uniform vec3 u_balance;
uniform float u_time;
out vec4 o_color;
void main() {
    vec2 px = u_rect.xy + v_uv * u_rect.zw;
    vec3 c = texture(u_src, px / u_srcSize).rgb * u_balance;
    float lum = dot(c, vec3(0.299, 0.587, 0.114)) * u_brightness;
    vec3 g = lum * u_tint.rgb;
    g += (hash12(floor(px) + vec2(floor(u_time * 30.0) * 17.0, 0.0)) - 0.5) * u_noise;
    g *= 1.0 - u_scan * step(0.5, fract(v_uv.y * u_lines));
    float d = length((v_uv - 0.5) * vec2(1.0, 0.85)) * 1.45;
    g *= 1.0 - u_vignette * smoothstep(0.35, 1.0, d);
    o_color = vec4(clamp(g, 0.0, 1.0), 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_textured;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out int v_textured;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured > 0.5 ? 1 : 0;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in int v_textured;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (v_textured != 0) c *= texture(u_tex, v_uv);
    o_color = c;
}
)";

}  // namespace engine::gl
