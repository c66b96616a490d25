#pragma once

#include "gpu_compute/gpu_context.h"
#include "gpu_compute/particle_record.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace tq5 {

// Steps batches of particles on the graphics processor. The GPU context is made by the first
// request that needs it and kept; a failed initialisation is retried by the next request. One
// lock guards the context, and a step holds it from the check to the read-back, so requests are
// served one at a time.
class ParticleCompute {
public:
    explicit ParticleCompute(GpuContextOptions options = {});

    std::variant<std::vector<ParticleRecord>, std::string> update(const std::vector<ParticleRecord>& particles,
                                                                  const StepParameters& parameters);

    // The device steps run on, or empty while there is no context.
    std::string deviceName();
    // The largest batch one step takes on that device, or 0 while there is no context.
    std::uint64_t maxParticles();

private:
    void initialiseIfAbsent(std::string& error);

    const GpuContextOptions options_;
    std::mutex mutex_;
    std::unique_ptr<GpuContext> context_;
};

}  // namespace tq5
