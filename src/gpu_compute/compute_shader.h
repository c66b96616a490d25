#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tq5 {

// Invocations per workgroup of the particle program.
inline constexpr std::uint32_t kParticleWorkgroupSize = 64;

// The particle program's GLSL text.
const std::string& particleShaderSource();

// Compiles the particle program to SPIR-V words for Vulkan, or answers the compiler's message.
std::variant<std::vector<std::uint32_t>, std::string> compileParticleShader();

}  // namespace tq5
