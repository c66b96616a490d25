#pragma once

#include "bridge/operation.h"
#include "gpu_compute/particle_compute.h"

#include <vector>

namespace tq5 {

// `update_particles_gpu`: steps the page's particle batch on `compute` and answers the updated batch.
std::vector<Operation> gpuOperations(ParticleCompute& compute);

}  // namespace tq5
