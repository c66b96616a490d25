/*
 * Builds the particle program's GLSL once, splicing the workgroup size constant into its layout
 * line, and compiles it with shaderc to SPIR-V for Vulkan 1.0. The compile answers either the
 * SPIR-V words or the compiler's error text, never both.
 */
#include "gpu_compute/compute_shader.h"

#include <shaderc/shaderc.hpp>

namespace tq5 {

const std::string& particleShaderSource() {
    // One invocation per particle: gravity, then damping, then the move, then ageing; a dead
    // particle (age ≥ life) and the invocations past the batch leave everything as it is.
    static const std::string source = "#version 450\nlayout(local_size_x = " + std::to_string(kParticleWorkgroupSize) +
                                      R"(, local_size_y = 1, local_size_z = 1) in;

struct Particle {
    float x;
    float y;
    float vx;
    float vy;
    float life;
    float age;
    float padding0;
    float padding1;
};

layout(std430, set = 0, binding = 0) buffer Particles {
    Particle particles[];
};

layout(std140, set = 0, binding = 1) uniform SimulationParams {
    float delta_time;
    float gravity;
    float damping;
    uint particle_count;
} params;

void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= params.particle_count) {
        return;
    }
    Particle p = particles[i];
    if (p.age >= p.life) {
        return;
    }
    p.vy += params.gravity * params.delta_time;
    p.vx *= params.damping;
    p.vy *= params.damping;
    p.x += p.vx * params.delta_time;
    p.y += p.vy * params.delta_time;
    p.age += params.delta_time;
    particles[i] = p;
}
)";
    // The static is built on the first call and shared afterwards, so the returned reference stays
    // valid for the whole program.
    return source;
}

std::variant<std::vector<std::uint32_t>, std::string> compileParticleShader() {
    const shaderc::Compiler compiler;
    shaderc::CompileOptions options;
    options.SetTargetEnvironment(shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_0);
    options.SetOptimizationLevel(shaderc_optimization_level_performance);
    // The name passed here is the file name shaderc uses in its diagnostics, so it appears in any
    // error message returned below.
    const shaderc::SpvCompilationResult result = compiler.CompileGlslToSpv(
        particleShaderSource(), shaderc_compute_shader, "Particle Compute Shader", "main", options);
    if (result.GetCompilationStatus() != shaderc_compilation_status_success) return result.GetErrorMessage();
    // The result iterates over 32-bit SPIR-V words, which are copied into a vector that outlives
    // the compilation result.
    return std::vector<std::uint32_t>(result.cbegin(), result.cend());
}

}  // namespace tq5
