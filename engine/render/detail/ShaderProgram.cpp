#include "engine/render/detail/ShaderProgram.h"

#include "engine/core/Error.h"

#include <vector>

namespace Engine::RenderDetail {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so 0 or 1 means an empty log; one zero byte is
    // kept even then to return an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw Error("Shader '" + std::string(name) + "' does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource)
    : program_(glCreateProgram()) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader is a bare GL name, so nothing else would delete it when the fragment
        // stage throws.
        glDeleteShader(vertex);
        throw;
    }
    glAttachShader(program_.Id(), vertex);
    glAttachShader(program_.Id(), fragment);
    glLinkProgram(program_.Id());
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_.Id(), GL_LINK_STATUS, &ok);
    if (!ok) throw Error("Shader '" + std::string(name) + "' does not link: " + InfoLog(program_.Id(), true));
}

GLint ShaderProgram::Location(const char* name) const {
    auto it = locations_.find(name);
    // An unknown or optimised-out uniform gives -1, which is cached too; glUniform calls ignore
    // that location.
    if (it == locations_.end()) it = locations_.emplace(name, glGetUniformLocation(program_.Id(), name)).first;
    return it->second;
}

}  // namespace Engine::RenderDetail
