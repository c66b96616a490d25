// The particle step on Mesa's software Vulkan device (taken only because the test asks for it),
// with the validation layer where it is installed; the command's argument reading; and the
// adapter error where only a software device exists and none was asked for.
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/permission_table.h"
#include "gpu_compute/gpu_commands.h"
#include "gpu_compute/particle_compute.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <mutex>

namespace tq5 {
namespace {

using testing::dispatchAndWait;

// Absolute tolerance for float comparisons; a 32-bit result such as 0.099999994 for 0.1 stays well
// within it.
constexpr float kTolerance = 1e-5f;

// One software-device compute service for the whole program, collecting validation reports.
struct SoftwareDevice {
    // Guards reports, which the callback fills and takeReports empties.
    std::mutex mutex;
    std::vector<std::string> reports;
    // AllowCpuDevice lets the context pick the software device. The callback appends each report
    // text it receives.
    ParticleCompute compute{GpuContextOptions{DeviceChoice::AllowCpuDevice, true, [this](const std::string& report) {
                                                  const std::lock_guard lock(mutex);
                                                  reports.push_back(report);
                                              }}};

    std::vector<std::string> takeReports() {
        const std::lock_guard lock(mutex);
        // exchange returns the collected reports and leaves the list empty, so each step checks
        // only its own reports.
        return std::exchange(reports, {});
    }
};

SoftwareDevice& softwareDevice() {
    // Built on first use and kept for the whole program, so the device is set up once for every
    // test that uses it.
    static SoftwareDevice device;
    return device;
}

std::vector<ParticleRecord> step(const std::vector<ParticleRecord>& particles, StepParameters parameters) {
    auto stepped = softwareDevice().compute.update(particles, parameters);
    // An error string fails the test, and the empty list returned then makes the caller's size
    // check stop it.
    if (const auto* error = std::get_if<std::string>(&stepped)) ADD_FAILURE() << *error;
    // Any report during the step counts as a failure.
    EXPECT_EQ(softwareDevice().takeReports(), std::vector<std::string>{});
    return std::get_if<std::vector<ParticleRecord>>(&stepped) ? std::get<std::vector<ParticleRecord>>(stepped)
                                                              : std::vector<ParticleRecord>{};
}

void expectRecord(const ParticleRecord& actual, const ParticleRecord& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.vx, expected.vx, kTolerance);
    EXPECT_NEAR(actual.vy, expected.vy, kTolerance);
    // life is compared exactly; no case expects it to change.
    EXPECT_EQ(actual.life, expected.life);
    EXPECT_NEAR(actual.age, expected.age, kTolerance);
}

TEST(GpuCompute, GravityThenDampingThenMoveThenAgeingOnEveryLiveParticle) {
    struct Case {
        StepParameters parameters;
        ParticleRecord before;
        ParticleRecord after;
    };
    // Fields follow {deltaTime, gravity, damping} and {x, y, vx, vy, life, age}. First case: vy =
    // −100 + 1800·0.01 = −82, then x = 10·0.01 = 0.1, y = −82·0.01 = −0.82, and age = 0.01. Second
    // case: vx = 10·0.5 = 5, x = 1 + 0.05 = 1.05, and y = 2 − 0.41 = 1.59. The third case has age
    // 2 ≥ life 1.
    const std::vector<Case> cases = {
        {{0.01f, 1800, 1.0f}, {0, 0, 10, -100, 10, 0}, {0.1f, -0.82f, 10, -82, 10, 0.01f}},
        // Damping after gravity: vy = (−100 + 18) · 0.5, and the move uses the damped speeds.
        {{0.01f, 1800, 0.5f}, {1, 2, 10, -100, 3, 1}, {1.05f, 1.59f, 5, -41, 3, 1.01f}},
        // A dead particle (age ≥ life) stays exactly as it was.
        {{0.01f, 1800, 0.5f}, {5, 6, 7, 8, 1, 2}, {5, 6, 7, 8, 1, 2}},
    };
    for (const Case& c : cases) {
        const auto after = step({c.before}, c.parameters);
        ASSERT_EQ(after.size(), 1u);
        expectRecord(after[0], c.after);
    }
}

TEST(GpuCompute, SixtyFiveRecordsTakeTwoWorkgroupsAndKeepTheirOrder) {
    std::vector<ParticleRecord> particles;
    // Each record starts at x = i, with vx = 1 and life 10.
    for (int i = 0; i < 65; ++i) particles.push_back({float(i), 0, 1, 0, 10, 0});
    // With a step of 1, no gravity and no damping, each x grows by exactly 1. Record i must end at
    // i + 1, which shows no record was dropped or moved.
    const auto after = step(particles, {1.0f, 0, 1.0f});
    ASSERT_EQ(after.size(), 65u);
    for (int i = 0; i < 65; ++i) EXPECT_EQ(after[i].x, float(i + 1)) << "record " << i;
}

TEST(GpuCompute, ABatchBeyondOneDispatchIsRefusedBeforeAnyDeviceWork) {
    step({{0, 0, 0, 0, 1, 0}}, {0.01f, 0, 1});  // makes the context, which knows the device's limit
    // maxParticles is read only after the first step has created the context.
    const std::uint64_t limit = softwareDevice().compute.maxParticles();
    ASSERT_GT(limit, 0u);
    // A batch one record over the limit is refused with a message stating both counts.
    auto stepped = softwareDevice().compute.update(std::vector<ParticleRecord>(limit + 1), {0.01f, 0, 1});
    ASSERT_TRUE(std::holds_alternative<std::string>(stepped));
    EXPECT_EQ(std::get<std::string>(stepped), "Too many particles for one GPU dispatch: " + std::to_string(limit + 1) +
                                                  " (at most " + std::to_string(limit) + ")");
}

TEST(GpuCompute, AnEmptyBatchAnswersAnEmptyListWithoutTheDevice) {
    // A service without any device would fail if it were asked to initialise.
    ParticleCompute noDevice;
    // An empty batch returns an empty list without initialising anything.
    auto stepped = noDevice.update({}, {0.01f, 1800, 1});
    ASSERT_TRUE(std::holds_alternative<std::vector<ParticleRecord>>(stepped));
    EXPECT_TRUE(std::get<std::vector<ParticleRecord>>(stepped).empty());
}

TEST(GpuCompute, WithoutTheSoftwareOptInTheAdapterIsMissingAndRetriedEachTime) {
    // This machine has only Mesa's software device, which the application never picks.
    ParticleCompute hardwareOnly;
    // Each of the two attempts prints the initialisation line again and fails again, so a failed
    // initialisation is not kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ::testing::internal::CaptureStdout();
        auto stepped = hardwareOnly.update({{0, 0, 0, 0, 1, 0}}, {0.01f, 1800, 1});
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "🚀 Initializing GPU compute...\n");
        ASSERT_TRUE(std::holds_alternative<std::string>(stepped));
        EXPECT_EQ(std::get<std::string>(stepped), "Failed to initialize GPU: Failed to find suitable GPU adapter");
    }
}

TEST(GpuCompute, OnlyTheFirstRequestPrintsTheInitialisationLines) {
    // Allowing the CPU device makes initialisation succeed on this machine.
    ParticleCompute compute{GpuContextOptions{DeviceChoice::AllowCpuDevice}};
    std::vector<std::string> printed;
    for (int request = 0; request < 2; ++request) {
        ::testing::internal::CaptureStdout();
        auto stepped = compute.update({{0, 0, 0, 0, 1, 0}}, {0.01f, 1800, 1});
        printed.push_back(::testing::internal::GetCapturedStdout());
        EXPECT_TRUE(std::holds_alternative<std::vector<ParticleRecord>>(stepped));
    }
    // The initialisation lines appear only for the first request; the second request prints
    // nothing.
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "🚀 Initializing GPU compute...\n✅ GPU compute initialized successfully\n", ""}));
}

class GpuCommandTest : public ::testing::Test {
protected:
    // The command uses the shared software-device service, so it reuses the context that is
    // already built.
    GpuCommandTest() { EXPECT_FALSE(commands.add(gpuOperations(softwareDevice().compute))); }

    CommandOutcome call(const std::string& argsText) {
        return dispatchAndWait(dispatcher, "update_particles_gpu", argsText);
    }

    CommandTable commands;
    PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    Dispatcher dispatcher{commands, permissions, guiContext};
};

TEST_F(GpuCommandTest, AnswersTheBatchWithTheShortestDecimalOfEachFloat) {
    // Whole-number floats are written with ".0", as in 10.0 and −82.0, while −0.82 and 0.01 print
    // as their shortest decimals.
    const CommandOutcome outcome = call(
        R"({"particlesData":[{"x":0,"y":0,"vx":10,"vy":-100,"life":10,"age":0}],"deltaTime":0.01,"gravity":1800,"damping":1})");
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    // x is 10 · 0.01 in 32-bit floats: 0.099999994, the float just below 0.1.
    EXPECT_EQ(outcome.value().dump(), R"([{"x":0.099999994,"y":-0.82,"vx":10.0,"vy":-82.0,"life":10.0,"age":0.01}])");
}

TEST_F(GpuCommandTest, MalformedRequestsAreRefusedWholeByTheReader) {
    const std::string rest = R"(,"deltaTime":0.01,"gravity":1800,"damping":1})";
    const std::string good = R"({"x":0,"y":0,"vx":0,"vy":0,"life":1,"age":0})";
    // The cases are: record 1 lacks age; a string where a number belongs; 1e39, beyond the 32-bit
    // float maximum of about 3.4e38; a key given twice, reported without naming the argument; an
    // object or a number where a list or record belongs; a string deltaTime; and a missing
    // damping.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"particlesData":[)" + good + R"(,{"x":0,"y":0,"vx":0,"vy":0,"life":1}])" + rest,
         "Invalid argument `particlesData` for command update_particles_gpu: record 1 lacks `age`"},
        {R"({"particlesData":[{"x":0,"y":0,"vx":0,"vy":"1","life":1,"age":0}])" + rest,
         "Invalid argument `particlesData` for command update_particles_gpu: record 0: `vy` is not a number within "
         "the 32-bit float range"},
        {R"({"particlesData":[{"x":1e39,"y":0,"vx":0,"vy":0,"life":1,"age":0}])" + rest,
         "Invalid argument `particlesData` for command update_particles_gpu: record 0: `x` is not a number within "
         "the 32-bit float range"},
        {R"({"particlesData":[{"x":0,"x":1,"y":0,"vx":0,"vy":0,"life":1,"age":0}])" + rest,
         "Invalid arguments for command update_particles_gpu: a record names `x` twice"},
        {R"({"particlesData":{},"deltaTime":0.01,"gravity":1800,"damping":1})",
         "Invalid argument `particlesData` for command update_particles_gpu: expected a list of particle records"},
        {R"({"particlesData":[7])" + rest,
         "Invalid argument `particlesData` for command update_particles_gpu: record 0 is not a record"},
        {R"({"particlesData":[],"deltaTime":"0.01","gravity":1800,"damping":1})",
         "Invalid argument `deltaTime` for command update_particles_gpu: expected a number within the 32-bit float "
         "range"},
        {R"({"particlesData":[],"deltaTime":0.01,"gravity":1800})",
         "Missing argument `damping` for command update_particles_gpu"},
    };
    for (const auto& [args, error] : cases) {
        const CommandOutcome outcome = call(args);
        EXPECT_FALSE(outcome.ok()) << args;
        EXPECT_EQ(outcome.error(), error) << args;
    }
}

}  // namespace
}  // namespace tq5
