/*
 * Runs page particle batches on the GPU context. update() builds the context on first need and
 * converts each ParticleRecord into the padded GpuParticle layout. It then runs one step under
 * mutex_ and converts the result back. Each outcome is either the stepped records or an error
 * string. An empty batch answers empty without touching the device. A step failure that reports a
 * lost device drops the context, so the next update builds a new one. deviceName() and
 * maxParticles() read whatever context exists under the same lock.
 */
#include "gpu_compute/particle_compute.h"

#include <cstdio>

namespace tq5 {
namespace {

// Flushes after each line so the status shows at once, even when stdout is a pipe and fully
// buffered.
void printLine(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

std::vector<GpuParticle> toGpuRecords(const std::vector<ParticleRecord>& particles) {
    std::vector<GpuParticle> records;
    records.reserve(particles.size());
    // Braced {particle} sets only fields, so padding keeps its default {0, 0} and every record
    // sent to the device has zeroed padding.
    for (const ParticleRecord& particle : particles) records.push_back({particle});
    return records;
}

std::vector<ParticleRecord> fromGpuRecords(const std::vector<GpuParticle>& records) {
    std::vector<ParticleRecord> particles;
    particles.reserve(records.size());
    for (const GpuParticle& record : records) particles.push_back(record.fields);
    return particles;
}

}  // namespace

ParticleCompute::ParticleCompute(GpuContextOptions options) : options_(std::move(options)) {}

// Builds the context outside the lock and stores it under the lock; two racing first requests
// may both build one, and the later replaces the earlier.
void ParticleCompute::initialiseIfAbsent(std::string& error) {
    {
        const std::lock_guard lock(mutex_);
        if (context_) return;
    }
    printLine("🚀 Initializing GPU compute...");
    auto created = GpuContext::create(options_);
    if (auto* failure = std::get_if<std::string>(&created)) {
        error = "Failed to initialize GPU: " + *failure;
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        context_ = std::move(std::get<std::unique_ptr<GpuContext>>(created));
    }
    printLine("✅ GPU compute initialized successfully");
}

std::variant<std::vector<ParticleRecord>, std::string> ParticleCompute::update(
    const std::vector<ParticleRecord>& particles, const StepParameters& parameters) {
    if (particles.empty()) return std::vector<ParticleRecord>{};
    std::string initialisationError;
    initialiseIfAbsent(initialisationError);
    if (!initialisationError.empty()) return initialisationError;

    // Refused before the batch is copied: one dispatch covers only so many workgroups.
    if (const std::uint64_t limit = maxParticles(); limit != 0 && particles.size() > limit)
        return "Too many particles for one GPU dispatch: " + std::to_string(particles.size()) + " (at most " +
               std::to_string(limit) + ")";
    const std::vector<GpuParticle> records = toGpuRecords(particles);
    // Taken only after maxParticles() has returned, because that call locks the same non-recursive
    // mutex. Another request may have reset the context since initialiseIfAbsent ran, which is why
    // it is checked again below.
    const std::lock_guard lock(mutex_);
    if (!context_) return std::string("GPU compute not initialized");
    auto stepped = context_->step(records, parameters);
    if (auto* failure = std::get_if<StepFailure>(&stepped)) {
        // A lost device cannot serve again: the next request builds a new context.
        if (failure->deviceLost) context_.reset();
        return failure->error;
    }
    return fromGpuRecords(std::get<std::vector<GpuParticle>>(stepped));
}

std::string ParticleCompute::deviceName() {
    const std::lock_guard lock(mutex_);
    return context_ ? context_->deviceName() : std::string();
}

std::uint64_t ParticleCompute::maxParticles() {
    const std::lock_guard lock(mutex_);
    return context_ ? context_->maxParticles() : 0;
}

}  // namespace tq5
