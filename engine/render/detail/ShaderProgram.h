#pragma once

#include "engine/render/detail/GlObject.h"

#include "engine/render/detail/Gl.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::RenderDetail {

// A linked GLSL program with its uniform locations looked up once each.
class ShaderProgram {
public:
    // Throws Engine::Error with the compiler's log when a stage does not compile or link.
    ShaderProgram(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);

    void Use() const { glUseProgram(program_.Id()); }
    GLint Location(const char* name) const;

    void Set(const char* name, float v) const { glUniform1f(Location(name), v); }
    void Set(const char* name, int v) const { glUniform1i(Location(name), v); }
    void Set(const char* name, glm::vec2 v) const { glUniform2f(Location(name), v.x, v.y); }
    void Set(const char* name, glm::vec3 v) const { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, glm::vec4 v) const { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const glm::mat4& m) const { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GlProgram program_;
    mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace Engine::RenderDetail
