/*
 * Declares the single GPU particle command with its four typed arguments, to run on the worker
 * pool and answer at once. Its handler reads the records, steps them on the shared compute and
 * answers either the written records or the first failure message.
 */
#include "gpu_compute/gpu_commands.h"

namespace tq5 {
namespace {

constexpr const char* kCommand = "update_particles_gpu";

CommandOutcome updateParticles(ParticleCompute& compute, const Json& args) {
    // A refusal from reading the records fails the command before any step parameter is read.
    auto read = readParticleRecords(kCommand, "particlesData", args.at("particlesData"));
    if (auto* refusal = std::get_if<std::string>(&read)) return CommandOutcome::failure(*refusal);
    const StepParameters parameters{args.at("deltaTime").get<float>(), args.at("gravity").get<float>(),
                                    args.at("damping").get<float>()};
    auto stepped = compute.update(std::get<std::vector<ParticleRecord>>(read), parameters);
    // A compute failure answers its message unchanged, so the page sees the same text the compute
    // produced.
    if (auto* error = std::get_if<std::string>(&stepped)) return CommandOutcome::failure(*error);
    return CommandOutcome::success(writeParticleRecords(std::get<std::vector<ParticleRecord>>(stepped)));
}

}  // namespace

std::vector<Operation> gpuOperations(ParticleCompute& compute) {
    return {{kCommand,
             {{"particlesData", ArgType::AnyJson}, {"deltaTime", ArgType::F32}, {"gravity", ArgType::F32},
              {"damping", ArgType::F32}},
             RunsOn::WorkerPool,
             answersAtOnce([&compute](const Json& args) { return updateParticles(compute, args); })}};
}

}  // namespace tq5
