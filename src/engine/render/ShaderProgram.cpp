/*
 * Compiles a vertex and a fragment stage from source, links them and caches uniform locations by
 * name. The constructor either leaves a usable program in id or throws after deleting what it
 * made.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlCommon.h"

#include <stdexcept>

namespace engine {
namespace {

// Returns a shader the caller must delete. `defines` should end in a newline, or its last line
// runs into the source.
GLuint Compile(GLenum stage, std::string_view source, std::string_view defines) {
    std::string text(source);
    // Everything before the first newline is the #version line, which must stay first.
    size_t firstLine = text.find('\n');
    // For "#version 300 es" the newline is at index 15, so the defines go in at 16.
    text.insert(firstLine == std::string::npos ? text.size() : firstLine + 1, defines);
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource,
                             std::string_view defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the finished vertex stage is
        // deleted by hand.
        glDeleteShader(vs);
        throw;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
        glDeleteProgram(id);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(id);
}

void ShaderProgram::Use() const {
    glUseProgram(id);
}

// Caches -1 as well, so a uniform that a variant lacks costs one GL query, not one per call.
int ShaderProgram::Uniform(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) {
        return it->second;
    }
    int location = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, location);
    return location;
}

}  // namespace engine
