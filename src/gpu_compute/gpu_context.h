#pragma once

#include "gpu_compute/particle_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tq5 {

// Which devices the context may run on. The application uses graphics processors only; a
// software (CPU) device is taken only when a caller asks for it in code, as the tests do.
enum class DeviceChoice { HardwareOnly, AllowCpuDevice };

struct GpuContextOptions {
    DeviceChoice devices = DeviceChoice::HardwareOnly;
    // Loads the validation layer when it is installed and hands its reports to `report`.
    bool validation = false;
    std::function<void(const std::string&)> report;
};

// The particle record as the device stores it: the six fields, then two padding floats (0).
struct GpuParticle {
    ParticleRecord fields;
    float padding[2] = {0, 0};
};
static_assert(sizeof(GpuParticle) == 32);

// The outcome of one step on the device.
struct StepFailure {
    std::string error;
    bool deviceLost = false;  // the context cannot serve again
};

// Vulkan loaded at run time, one device and queue, the particle pipeline and its layouts.
// Not thread-safe: its owner serialises the calls.
class GpuContext {
public:
    // Builds the context; answers the initialisation error text when that fails.
    static std::variant<std::unique_ptr<GpuContext>, std::string> create(const GpuContextOptions& options);
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    // The largest batch one dispatch can take on this device.
    std::uint64_t maxParticles() const;
    std::string deviceName() const;

    // Steps `particles` (at most maxParticles(), at least one) by one dispatch and reads them back.
    std::variant<std::vector<GpuParticle>, StepFailure> step(const std::vector<GpuParticle>& particles,
                                                              const StepParameters& parameters);

    struct Parts;

private:
    explicit GpuContext(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace tq5
