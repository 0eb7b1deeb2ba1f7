// A linked GL ES program made from GLSL ES 3.00 sources. The renderer builds its own; a variant is the
// same sources compiled with extra #define lines. Needs the GL context alive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ShaderProgram {
public:
    /// `defines` is inserted after the #version line, e.g. "#define NORMALMAP\n". Throws
    /// std::runtime_error with the compiler's log when a stage fails to compile or link.
    ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource,
                  std::string_view defines = {});
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    /// -1 when the program has no such active uniform.
    int Uniform(const std::string& name);
    uint32_t Id() const { return id; }

private:
    uint32_t id = 0;
    std::unordered_map<std::string, int> locations;
};

}  // namespace engine
