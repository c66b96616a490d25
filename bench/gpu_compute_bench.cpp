// The native particle step on Mesa's software Vulkan device (taken because this benchmark asks
// for it; the application never does): first-use set-up, the compute step alone for 10,000 and
// 100,000 particles, and the whole command as the page's call reaches the core (argument text →
// parse → read → step → result text). Prints figures; never fails on a time.
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/permission_table.h"
#include "gpu_compute/gpu_commands.h"
#include "gpu_compute/particle_compute.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Each size is timed this many times and the median is reported; with an odd count the median is
// the true middle value (index 7 of 15 after sorting).
constexpr int kRounds = 15;

// Elapsed wall time in fractional milliseconds, so a 0.4 ms step reads as 0.40 rather than being
// cut to a whole count.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the vector by value so sorting leaves the caller's copy alone; for an even size it answers
// the upper of the two middle values, not their mean. The vector must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seed 7 gives every run the same batch, so figures from different runs describe the same work.
// Braced initialisers are evaluated left to right, so the six values come from the generator in a
// fixed order: ranges [0,1000), [0,600), [-50,50), (-200,0], [0,3), and a constant 0.
std::vector<tq5::ParticleRecord> particles(std::size_t count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<tq5::ParticleRecord> records(count);
    for (auto& p : records) p = {1000 * unit(random), 600 * unit(random), 100 * unit(random) - 50, -200 * unit(random), 3 * unit(random), 0};
    return records;
}

// The page's argument text for a batch, as JSON.stringify writes it.
std::string argumentText(const std::vector<tq5::ParticleRecord>& records) {
    // The keys and numbers match `parameters` in main, so the command path and the direct step do
    // the same work on the same batch.
    tq5::Json args = tq5::Json::object();
    args["particlesData"] = tq5::writeParticleRecords(records);
    args["deltaTime"] = 0.016;
    args["gravity"] = 800;
    args["damping"] = 0.99;
    return args.dump();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // AllowCpuDevice lets the context take a CPU software device when it is asked for one.
    tq5::ParticleCompute compute(tq5::GpuContextOptions{tq5::DeviceChoice::AllowCpuDevice});
    const tq5::StepParameters parameters{0.016f, 800, 0.99f};

    // The first update is timed on its own because it carries the one-time set-up; the later loops
    // time only warm steps.
    const auto setUpStart = Clock::now();
    const auto first = compute.update(particles(1), parameters);
    const double setUp = msSince(setUpStart);
    // With no usable device, the reason is printed and the benchmark ends with code 0 rather than
    // failing.
    if (const auto* error = std::get_if<std::string>(&first)) {
        std::printf("GPU compute unavailable: %s\n", error->c_str());
        return 0;
    }
    std::printf("device: %s\nfirst use (context, device, program compiled, pipeline) + 1 particle: %.1f ms\n",
                compute.deviceName().c_str(), setUp);

    tq5::CommandTable commands;
    // A value from add means registration failed, which ends the run with code 1.
    if (commands.add(tq5::gpuOperations(compute))) return 1;
    const tq5::PermissionTable permissions = tq5::PermissionTable::forMainWindow();
    // The dispatcher is given a plain QObject as its GUI context; no window exists in this
    // benchmark.
    QObject guiContext;
    tq5::Dispatcher dispatcher(commands, permissions, guiContext);

    for (const std::size_t count : {std::size_t{10000}, std::size_t{100000}}) {
        const auto batch = particles(count);
        std::vector<double> stepTimes;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = Clock::now();
            const auto stepped = compute.update(batch, parameters);
            stepTimes.push_back(msSince(start));
            // update answers a variant; the string alternative is an error, and any error ends the
            // run with code 1.
            if (std::holds_alternative<std::string>(stepped)) return 1;
        }
        // The argument text is built once, outside the timed loop, so the command timing covers
        // parsing, the step and writing the result, not the construction of its input.
        const std::string text = argumentText(batch);
        std::vector<double> commandTimes;
        std::size_t resultBytes = 0;
        for (int round = 0; round < kRounds; ++round) {
            // A new promise each round, since a promise's value can be set only once. The callback
            // may run on another thread; get() blocks until it does, so the timing spans the whole
            // round trip.
            std::promise<std::string> answered;
            const auto start = Clock::now();
            dispatcher.dispatch("update_particles_gpu", text, [&answered](tq5::CommandOutcome outcome) {
                answered.set_value(outcome.ok() ? outcome.value().dump() : outcome.error());
            });
            // On failure the error text is measured instead of the result JSON, so the byte count
            // then describes the error.
            resultBytes = answered.get_future().get().size();
            commandTimes.push_back(msSince(start));
        }
        std::printf("%7zu particles: compute step %.2f ms (median of %d), command text in → result text out %.2f ms "
                    "(argument %zu bytes, result %zu bytes)\n",
                    count, median(stepTimes), kRounds, median(commandTimes), text.size(), resultBytes);
    }
    return 0;
}
