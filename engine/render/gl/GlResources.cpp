/*
 * Builds the GL objects the drawing code relies on: linked programs, offscreen targets and the
 * scene vertex layout. Linking compiles both stages first and logs failures instead of returning
 * them, so a caller gets a program name either way. Targets own their three GL names and replace
 * them together when the size changes. These functions need a current GL context, and some leave
 * their bindings changed.
 */
#include "engine/render/gl/GlResources.h"

#include "engine/core/Log.h"

namespace engine::gl {

namespace {

// A failed compile is logged and the shader name still returned, so the link that follows reports
// an error too.
GLuint Compile(GLenum type, const char* source, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char logText[2048] = {};
        glGetShaderInfoLog(s, sizeof logText, nullptr, logText);
        log::Error("GL renderer: the {} shader does not compile: {}", what, logText);
    }
    return s;
}

}  // namespace

GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them once the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char logText[2048] = {};
        glGetProgramInfoLog(p, sizeof logText, nullptr, logText);
        log::Error("GL renderer: the {} program does not link: {}", what, logText);
    }
    return p;
}

void Target::Resize(glm::ivec2 s) {
    if (s == size && fbo != 0)
        return;
    // Storage is rebuilt rather than stretched, so the old picture is lost and copies of the old
    // fbo or color names become stale.
    Destroy();
    size = s;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.x, s.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with the single level made here, sampling
    // without a sampler object would find the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.x, s.y);
    // The new framebuffer stays bound on return, but the early return above binds nothing, so
    // callers must bind the one they want.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("GL renderer: a {}x{} render target is incomplete", s.x, s.y);
    }
}
void Target::Destroy() {
    if (fbo != 0)
        glDeleteFramebuffers(1, &fbo);
    if (color != 0)
        glDeleteTextures(1, &color);
    if (depth != 0)
        glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second Destroy do nothing and force the next Resize to build afresh.
    fbo = color = depth = 0;
    size = glm::ivec2(0);
}

// The vertex array and the vertex buffer must both be bound beforehand, since each pointer call
// records the current GL_ARRAY_BUFFER. Locations 0 to 3 must match the shader inputs.
void SetupSceneAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

}  // namespace engine::gl
