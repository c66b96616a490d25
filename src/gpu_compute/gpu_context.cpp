// Vulkan is reached only through the loader library opened at run time, so the executable starts
// (and answers every request with the initialisation error) where no Vulkan is installed.
#define VK_NO_PROTOTYPES
#include "gpu_compute/gpu_context.h"

#include "gpu_compute/compute_shader.h"

#include <vulkan/vulkan_raii.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace tq5 {
namespace {

// Bounds the wait for one step's fence; a step still running after this is abandoned rather than
// freed.
constexpr std::uint64_t kReadBackTimeoutNs = 10'000'000'000;  // 10 s
constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";
// Used both when no device qualifies and when the loader, driver or instance fails, so every
// absence of a usable device reads the same.
const std::string kNoAdapter = "Failed to find suitable GPU adapter";

// The parameter block the program reads (std140, 16 bytes).
struct GpuParameters {
    float deltaTime;
    float gravity;
    float damping;
    // Four 4-byte fields with no padding, matching the shader's std140 block of three floats and a
    // uint.
    std::uint32_t particleCount;
};
static_assert(sizeof(GpuParameters) == 16);

// Preference among device types, highest first; software devices only on request, others never.
std::optional<int> deviceRank(vk::PhysicalDeviceType type, DeviceChoice choice) {
    static const std::map<vk::PhysicalDeviceType, int> ranks = {
        {vk::PhysicalDeviceType::eDiscreteGpu, 3},
        {vk::PhysicalDeviceType::eIntegratedGpu, 2},
        {vk::PhysicalDeviceType::eVirtualGpu, 1},
    };
    if (const auto found = ranks.find(type); found != ranks.end()) return found->second;
    // A CPU device ranks 0, below every hardware type, so it wins only when no ranked GPU has a
    // compute queue; e.g. with a virtual GPU (rank 1) present, the CPU device is never chosen.
    if (type == vk::PhysicalDeviceType::eCpu && choice == DeviceChoice::AllowCpuDevice) return 0;
    return std::nullopt;
}

std::optional<std::uint32_t> computeQueueFamily(const vk::raii::PhysicalDevice& device) {
    const auto families = device.getQueueFamilyProperties();
    // The lowest-indexed family with compute wins, even when it also does graphics.
    for (std::uint32_t index = 0; index < families.size(); ++index)
        if (families[index].queueFlags & vk::QueueFlagBits::eCompute) return index;
    return std::nullopt;
}

bool hasLayer(const vk::raii::Context& context, const char* name) {
    const auto layers = context.enumerateInstanceLayerProperties();
    // Compared by exact name against every instance layer the loader reports.
    return std::any_of(layers.begin(), layers.end(),
                       [name](const vk::LayerProperties& layer) { return std::strcmp(layer.layerName, name) == 0; });
}

VKAPI_ATTR VkBool32 VKAPI_CALL onValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT,
                                                   VkDebugUtilsMessageTypeFlagsEXT,
                                                   const VkDebugUtilsMessengerCallbackDataEXT* data, void* user) {
    // user is the address of Parts::report given at messenger creation; Parts sits behind a
    // unique_ptr, so that address stays fixed.
    const auto& report = *static_cast<const std::function<void(const std::string&)>*>(user);
    if (report) report(data->pMessage);
    // VK_FALSE tells the layer not to abort the call that raised the message.
    return VK_FALSE;
}

// A buffer and the memory bound to it, released together when the Buffer goes.
struct Buffer {
    vk::raii::Buffer buffer{nullptr};
    vk::raii::DeviceMemory memory{nullptr};
};

// What one step allocates; dropped when the step ends (or kept until the context goes when the
// device never finished with it).
struct Request {
    Buffer particles;
    Buffer parameters;
    Buffer staging;
    vk::raii::DescriptorPool descriptorPool{nullptr};
    vk::raii::DescriptorSet descriptorSet{nullptr};
    vk::raii::CommandBuffer commands{nullptr};
    // Signalled when the submitted commands finish; step reads staging only after it.
    vk::raii::Fence fence{nullptr};
};

}  // namespace

// Members are destroyed in reverse order, so abandoned requests go before the pool, pipeline and
// device they came from, the messenger before the report it points to, and the instance after the
// device.
struct GpuContext::Parts {
    std::function<void(const std::string&)> report;
    vk::raii::Context context;  // opens the Vulkan loader; throws where there is none
    vk::raii::Instance instance{nullptr};
    vk::raii::DebugUtilsMessengerEXT messenger{nullptr};
    vk::raii::PhysicalDevice physicalDevice{nullptr};
    // Set together with physicalDevice by choosePhysicalDevice; createDevice relies on it naming a
    // compute-capable family of that device.
    std::uint32_t queueFamily = 0;
    vk::raii::Device device{nullptr};
    vk::raii::Queue queue{nullptr};
    vk::raii::DescriptorSetLayout setLayout{nullptr};
    vk::raii::PipelineLayout pipelineLayout{nullptr};
    vk::raii::Pipeline pipeline{nullptr};
    vk::raii::CommandPool commandPool{nullptr};
    // Requests whose fence wait failed, kept so their buffers are not freed while the device may
    // still use them.
    std::vector<std::unique_ptr<Request>> abandoned;

    // The instance, with the validation layer and its messenger when asked for and installed.
    void createInstance(bool validation) {
        const vk::ApplicationInfo application("TQ5 Desktop", 1, "TQ5 Particle Compute", 1, VK_API_VERSION_1_0);
        // Validation asked for but not installed is dropped without error, so instance creation
        // still goes ahead.
        const bool validate = validation && hasLayer(context, kValidationLayer);
        std::vector<const char*> layers;
        std::vector<const char*> extensions;
        if (validate) {
            layers.push_back(kValidationLayer);
            extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
        }
        instance = vk::raii::Instance(context, vk::InstanceCreateInfo({}, &application, layers, extensions));
        if (!validate) return;
        using Severity = vk::DebugUtilsMessageSeverityFlagBitsEXT;
        using Type = vk::DebugUtilsMessageTypeFlagBitsEXT;
        // Reports warnings and errors only, through onValidationMessage with the report's address
        // as user data.
        messenger = vk::raii::DebugUtilsMessengerEXT(
            instance, vk::DebugUtilsMessengerCreateInfoEXT({}, Severity::eWarning | Severity::eError,
                                                           Type::eGeneral | Type::eValidation | Type::ePerformance,
                                                           &onValidationMessage, &report));
    }

    // The best-ranked device with a compute queue; false when there is none.
    bool choosePhysicalDevice(DeviceChoice choice) {
        std::optional<int> bestRank;
        for (vk::raii::PhysicalDevice& candidate : vk::raii::PhysicalDevices(instance)) {
            const auto rank = deviceRank(candidate.getProperties().deviceType, choice);
            const auto family = computeQueueFamily(candidate);
            // A candidate replaces the best only with a strictly higher rank, so among equal ranks
            // the first enumerated wins; e.g. two discrete GPUs (rank 3) keep the first.
            if (!rank || !family || (bestRank && *rank <= *bestRank)) continue;
            bestRank = rank;
            queueFamily = *family;
            physicalDevice = std::move(candidate);
        }
        return bestRank.has_value();
    }

    void createDevice() {
        const float priority = 1.0f;
        // One queue of the chosen family at full priority; every step submits to it.
        const vk::DeviceQueueCreateInfo queueInfo({}, queueFamily, 1, &priority);
        device = vk::raii::Device(physicalDevice, vk::DeviceCreateInfo({}, queueInfo));
        queue = vk::raii::Queue(device, queueFamily, 0);
        // Each step allocates its own primary command buffer from this one pool.
        commandPool = vk::raii::CommandPool(
            device, vk::CommandPoolCreateInfo(vk::CommandPoolCreateFlagBits::eResetCommandBuffer, queueFamily));
    }

    // Binding 0: the particles (read-write storage); binding 1: the parameters (uniform).
    void createPipeline(const std::vector<std::uint32_t>& spirv) {
        // The binding numbers and types must match the shader's set 0 layout, binding 0 storage
        // and binding 1 uniform.
        const std::array<vk::DescriptorSetLayoutBinding, 2> bindings = {{
            {0, vk::DescriptorType::eStorageBuffer, 1, vk::ShaderStageFlagBits::eCompute},
            {1, vk::DescriptorType::eUniformBuffer, 1, vk::ShaderStageFlagBits::eCompute},
        }};
        setLayout = vk::raii::DescriptorSetLayout(device, vk::DescriptorSetLayoutCreateInfo({}, bindings));
        const vk::DescriptorSetLayout layouts[] = {*setLayout};
        pipelineLayout = vk::raii::PipelineLayout(device, vk::PipelineLayoutCreateInfo({}, layouts));
        // The module is needed only while the pipeline is built, so it is a local destroyed on
        // return.
        const vk::raii::ShaderModule program(device, vk::ShaderModuleCreateInfo({}, spirv));
        const vk::PipelineShaderStageCreateInfo stage({}, vk::ShaderStageFlagBits::eCompute, *program, "main");
        pipeline = vk::raii::Pipeline(device, nullptr, vk::ComputePipelineCreateInfo({}, stage, *pipelineLayout));
    }

    // A buffer bound to the first memory type that has all the properties of a preference, tried in order.
    Buffer makeBuffer(vk::DeviceSize size, vk::BufferUsageFlags usage,
                      std::initializer_list<vk::MemoryPropertyFlags> preferences) const {
        Buffer made;
        made.buffer = vk::raii::Buffer(device, vk::BufferCreateInfo({}, size, usage, vk::SharingMode::eExclusive));
        const vk::MemoryRequirements needs = made.buffer.getMemoryRequirements();
        const vk::PhysicalDeviceMemoryProperties memory = physicalDevice.getMemoryProperties();
        // Preferences are tried in order over all memory types, so any match for an earlier
        // preference beats a later one; an empty flags value matches every allowed type, e.g.
        // particles take device-local memory when there is any, otherwise the first allowed type.
        for (const vk::MemoryPropertyFlags wanted : preferences) {
            for (std::uint32_t type = 0; type < memory.memoryTypeCount; ++type) {
                // Bit n of memoryTypeBits is set when memory type n may back this buffer.
                const bool allowed = (needs.memoryTypeBits & (1u << type)) != 0;
                if (!allowed || (memory.memoryTypes[type].propertyFlags & wanted) != wanted) continue;
                made.memory = vk::raii::DeviceMemory(device, vk::MemoryAllocateInfo(needs.size, type));
                made.buffer.bindMemory(*made.memory, 0);
                return made;
            }
        }
        // Reached only when no allowed type has all the flags of any preference; step reports it
        // as an allocation failure.
        throw std::runtime_error("no memory type suits the buffer");
    }
};

GpuContext::GpuContext(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GpuContext::~GpuContext() {
    // Buffers of a step the device never finished may still be in use until it is idle.
    if (parts_ && !parts_->abandoned.empty()) parts_->device.waitIdle();
}

std::variant<std::unique_ptr<GpuContext>, std::string> GpuContext::create(const GpuContextOptions& options) {
    std::unique_ptr<Parts> parts;
    try {
        // Every failure up to choosing the device, thrown or not, answers the same no-adapter
        // message.
        parts = std::make_unique<Parts>();
        parts->report = options.report;
        parts->createInstance(options.validation);
        if (!parts->choosePhysicalDevice(options.devices)) return kNoAdapter;
    } catch (const std::exception&) {
        // No loader, no driver or no instance: there is no adapter to use.
        return kNoAdapter;
    }
    try {
        parts->createDevice();
    } catch (const std::exception& error) {
        return std::string("Failed to create device: ") + error.what();
    }
    // Compiled on each create and only once a device exists, so a compile error is reported only
    // where a device was found.
    auto spirv = compileParticleShader();
    if (const auto* message = std::get_if<std::string>(&spirv))
        return "Failed to compile the compute program: " + *message;
    try {
        parts->createPipeline(std::get<std::vector<std::uint32_t>>(spirv));
    } catch (const std::exception& error) {
        return std::string("Failed to create the compute pipeline: ") + error.what();
    }
    return std::unique_ptr<GpuContext>(new GpuContext(std::move(parts)));
}

std::uint64_t GpuContext::maxParticles() const {
    const vk::PhysicalDeviceLimits limits = parts_->physicalDevice.getProperties().limits;
    // Widened to 64 bits before the multiply so a large workgroup limit cannot overflow; e.g.
    // 65535 workgroups of 64 cap the dispatch at 4,194,240 particles whatever the binding allows.
    const std::uint64_t byDispatch = std::uint64_t{limits.maxComputeWorkGroupCount[0]} * kParticleWorkgroupSize;
    const std::uint64_t byBinding = limits.maxStorageBufferRange / sizeof(GpuParticle);
    // The third bound keeps the count within the 32-bit field of the parameter block.
    return std::min({byDispatch, byBinding, std::uint64_t{UINT32_MAX}});
}

std::string GpuContext::deviceName() const {
    return std::string(parts_->physicalDevice.getProperties().deviceName.data());
}

std::variant<std::vector<GpuParticle>, StepFailure> GpuContext::step(const std::vector<GpuParticle>& particles,
                                                                      const StepParameters& parameters) {
    Parts& parts = *parts_;
    // Narrowed to 32 bits for the parameter block and the dispatch size.
    const auto count = static_cast<std::uint32_t>(particles.size());
    const vk::DeviceSize bytes = particles.size() * sizeof(GpuParticle);
    const GpuParameters block{parameters.deltaTime, parameters.gravity, parameters.damping, count};
    using Usage = vk::BufferUsageFlagBits;
    using Memory = vk::MemoryPropertyFlagBits;
    const vk::MemoryPropertyFlags hostCoherent = Memory::eHostVisible | Memory::eHostCoherent;
    // All per-step objects live in one Request, so a step whose fence wait fails can be kept whole
    // in abandoned and otherwise all are freed together when step returns.
    auto request = std::make_unique<Request>();
    try {
        // Device-local memory is preferred for the buffer the shader works on; the empty second
        // preference accepts any allowed type.
        request->particles = parts.makeBuffer(bytes, Usage::eStorageBuffer | Usage::eTransferSrc | Usage::eTransferDst,
                                              {Memory::eDeviceLocal, {}});
        // Host-visible coherent memory lets the memcpy below reach the device without an explicit
        // flush.
        request->parameters = parts.makeBuffer(sizeof block, Usage::eUniformBuffer, {hostCoherent});
        // The staging buffer carries the records up and the results back.
        request->staging = parts.makeBuffer(bytes, Usage::eTransferSrc | Usage::eTransferDst,
                                            {hostCoherent | Memory::eHostCached, hostCoherent});
    } catch (const std::exception& error) {
        return StepFailure{std::string("Failed to allocate GPU buffers: ") + error.what()};
    }
    try {
        std::memcpy(request->parameters.memory.mapMemory(0, sizeof block), &block, sizeof block);
        request->parameters.memory.unmapMemory();
        // Both uploads finish before anything is submitted, so the device sees them when the
        // commands run.
        std::memcpy(request->staging.memory.mapMemory(0, bytes), particles.data(), bytes);
        request->staging.memory.unmapMemory();
    } catch (const std::exception& error) {
        return StepFailure{std::string("Failed to map buffer: ") + error.what()};
    }

    try {
        const vk::DescriptorPoolSize sizes[] = {{vk::DescriptorType::eStorageBuffer, 1},
                                                {vk::DescriptorType::eUniformBuffer, 1}};
        // Sized for exactly one set of the two descriptors; eFreeDescriptorSet is required because
        // the raii set frees itself when destroyed.
        request->descriptorPool = vk::raii::DescriptorPool(
            parts.device, vk::DescriptorPoolCreateInfo(vk::DescriptorPoolCreateFlagBits::eFreeDescriptorSet, 1, sizes));
        const vk::DescriptorSetLayout layouts[] = {*parts.setLayout};
        // The single set is moved out of the temporary list before that list is destroyed.
        request->descriptorSet = std::move(
            vk::raii::DescriptorSets(parts.device, vk::DescriptorSetAllocateInfo(*request->descriptorPool, layouts))
                .front());
        const vk::DescriptorBufferInfo particleInfo(*request->particles.buffer, 0, bytes);
        const vk::DescriptorBufferInfo parameterInfo(*request->parameters.buffer, 0, sizeof block);
        const std::array<vk::WriteDescriptorSet, 2> writes = {{
            {*request->descriptorSet, 0, 0, vk::DescriptorType::eStorageBuffer, nullptr, particleInfo},
            {*request->descriptorSet, 1, 0, vk::DescriptorType::eUniformBuffer, nullptr, parameterInfo},
        }};
        parts.device.updateDescriptorSets(writes, nullptr);

        request->commands = std::move(
            vk::raii::CommandBuffers(parts.device, vk::CommandBufferAllocateInfo(
                                                       *parts.commandPool, vk::CommandBufferLevel::ePrimary, 1))
                .front());
        vk::raii::CommandBuffer& commands = request->commands;
        using Stage = vk::PipelineStageFlagBits;
        using Access = vk::AccessFlagBits;
        // Records a whole-buffer barrier that makes one stage's writes visible to the next stage's
        // accesses, with no queue-family transfer.
        const auto barrier = [&commands](vk::PipelineStageFlags from, vk::AccessFlags written, vk::PipelineStageFlags to,
                                         vk::AccessFlags next, const vk::raii::Buffer& buffer) {
            const vk::BufferMemoryBarrier memoryBarrier(written, next, VK_QUEUE_FAMILY_IGNORED, VK_QUEUE_FAMILY_IGNORED,
                                                        *buffer, 0, VK_WHOLE_SIZE);
            commands.pipelineBarrier(from, to, {}, nullptr, memoryBarrier, nullptr);
        };
        // The recorded order is copy up, barrier, dispatch, barrier, copy back, barrier to the
        // host; each barrier keeps a step from reading before the previous one's writes are done.
        commands.begin(vk::CommandBufferBeginInfo(vk::CommandBufferUsageFlagBits::eOneTimeSubmit));
        commands.copyBuffer(*request->staging.buffer, *request->particles.buffer, vk::BufferCopy(0, 0, bytes));
        barrier(Stage::eTransfer, Access::eTransferWrite, Stage::eComputeShader,
                Access::eShaderRead | Access::eShaderWrite, request->particles.buffer);
        commands.bindPipeline(vk::PipelineBindPoint::eCompute, *parts.pipeline);
        commands.bindDescriptorSets(vk::PipelineBindPoint::eCompute, *parts.pipelineLayout, 0, *request->descriptorSet,
                                    nullptr);
        // Rounds up to whole workgroups; e.g. 100 particles give (100 + 63) / 64 = 2 groups, 128
        // invocations, and the shader returns at once for the 28 past the count.
        commands.dispatch((count + kParticleWorkgroupSize - 1) / kParticleWorkgroupSize, 1, 1);
        barrier(Stage::eComputeShader, Access::eShaderWrite, Stage::eTransfer, Access::eTransferRead,
                request->particles.buffer);
        commands.copyBuffer(*request->particles.buffer, *request->staging.buffer, vk::BufferCopy(0, 0, bytes));
        // Makes the copied results visible to host reads once the fence has signalled.
        barrier(Stage::eTransfer, Access::eTransferWrite, Stage::eHost, Access::eHostRead, request->staging.buffer);
        commands.end();

        request->fence = vk::raii::Fence(parts.device, vk::FenceCreateInfo());
        parts.queue.submit(vk::SubmitInfo({}, {}, *commands), *request->fence);
        // On a timeout or any other non-success the device may still be using the buffers, so the
        // request moves to abandoned instead of being freed.
        if (parts.device.waitForFences(*request->fence, VK_TRUE, kReadBackTimeoutNs) != vk::Result::eSuccess) {
            parts.abandoned.push_back(std::move(request));
            return StepFailure{"Failed to receive mapping result"};
        }
    } catch (const vk::DeviceLostError&) {
        // Device loss gives the same message as a timeout, but is the only failure built with true
        // as its second value.
        return StepFailure{"Failed to receive mapping result", true};
    } catch (const std::exception& error) {
        return StepFailure{std::string("Failed to run the compute step: ") + error.what()};
    }

    std::vector<GpuParticle> results(particles.size());
    try {
        // The copy back overwrote the uploaded records in the staging buffer, so this reads the
        // stepped particles.
        std::memcpy(results.data(), request->staging.memory.mapMemory(0, bytes), bytes);
        request->staging.memory.unmapMemory();
    } catch (const std::exception& error) {
        return StepFailure{std::string("Failed to map buffer: ") + error.what()};
    }
    return results;
}

}  // namespace tq5
