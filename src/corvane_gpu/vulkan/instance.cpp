#include "corvane_gpu/vulkan/instance.hpp"

#include <fmt/core.h>
#include <xcb/xcb.h>

// Needs the XCB types declared first.
#include <vulkan/vulkan_xcb.h>

#include <algorithm>

namespace corvane::gpu {
namespace {

constexpr const char* validation_layer = "VK_LAYER_KHRONOS_validation";

bool has_extension(std::string_view name) {
    const auto extensions = enumerate<VkExtensionProperties>(vkEnumerateInstanceExtensionProperties, nullptr);
    return std::ranges::any_of(extensions, [&](const auto& extension) { return name == extension.extensionName; });
}

template <typename Function>
Function find_function(VkInstance instance, const char* name) {
    return reinterpret_cast<Function>(vkGetInstanceProcAddr(instance, name));
}

VKAPI_ATTR VkBool32 VKAPI_CALL forward_message(VkDebugUtilsMessageSeverityFlagBitsEXT, VkDebugUtilsMessageTypeFlagsEXT,
                                               const VkDebugUtilsMessengerCallbackDataEXT* data, void* instance) {
    // One shader may serve pipelines with fewer targets or attributes: legal, though the layer warns of it.
    const std::string_view id = data->pMessageIdName ? data->pMessageIdName : "";
    if (!id.ends_with("OutputNotConsumed")) static_cast<const Instance*>(instance)->report(data->pMessage);
    return VK_FALSE;
}

VkDebugUtilsMessengerEXT create_messenger(Instance& instance) {
    const VkDebugUtilsMessengerCreateInfoEXT info{.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
                                                  .messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT |
                                                                     VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
                                                  .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT,
                                                  .pfnUserCallback = forward_message,
                                                  .pUserData = &instance};
    const auto create =
        find_function<PFN_vkCreateDebugUtilsMessengerEXT>(instance.handle(), "vkCreateDebugUtilsMessengerEXT");
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    create(instance.handle(), &info, nullptr, &messenger);
    return messenger;
}

} // namespace

Instance::Instance(const DeviceOptions& options) : on_error_(options.on_error) {
    const bool has_labels = options.validate || has_extension(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    std::vector<const char*> extensions;
    if (options.window) extensions = {VK_KHR_SURFACE_EXTENSION_NAME, VK_KHR_XCB_SURFACE_EXTENSION_NAME};
    if (has_labels) extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    if (options.validate) extensions.push_back(VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME);

    const auto check_barriers = VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT;
    const VkValidationFeaturesEXT validation{.sType = VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT,
                                             .enabledValidationFeatureCount = 1,
                                             .pEnabledValidationFeatures = &check_barriers};
    const VkApplicationInfo application{
        .sType = VK_STRUCTURE_TYPE_APPLICATION_INFO, .pApplicationName = "Lumenfold", .apiVersion = VK_API_VERSION_1_3};
    const VkInstanceCreateInfo info{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                    .pNext = options.validate ? &validation : nullptr,
                                    .pApplicationInfo = &application,
                                    .enabledLayerCount = options.validate ? 1u : 0u,
                                    .ppEnabledLayerNames = &validation_layer,
                                    .enabledExtensionCount = count_of(extensions),
                                    .ppEnabledExtensionNames = extensions.data()};
    const std::scoped_lock lock(loader_lock());
    check(vkCreateInstance(&info, nullptr, &handle_), "start Vulkan");

    if (options.validate) messenger_ = create_messenger(*this);
    if (!has_labels) return;
    set_object_name_ = find_function<PFN_vkSetDebugUtilsObjectNameEXT>(handle_, "vkSetDebugUtilsObjectNameEXT");
    begin_label_ = find_function<PFN_vkCmdBeginDebugUtilsLabelEXT>(handle_, "vkCmdBeginDebugUtilsLabelEXT");
    end_label_ = find_function<PFN_vkCmdEndDebugUtilsLabelEXT>(handle_, "vkCmdEndDebugUtilsLabelEXT");
}

std::recursive_mutex& loader_lock() {
    static std::recursive_mutex lock;
    return lock;
}

Instance::~Instance() {
    const std::scoped_lock lock(loader_lock());
    if (messenger_) {
        const auto destroy =
            find_function<PFN_vkDestroyDebugUtilsMessengerEXT>(handle_, "vkDestroyDebugUtilsMessengerEXT");
        destroy(handle_, messenger_, nullptr);
    }
    vkDestroyInstance(handle_, nullptr);
}

void Instance::report(std::string_view message) const {
    if (on_error_) return on_error_(message);
    fmt::print(stderr, "GPU error: {}\n", message);
}

void Instance::set_label(VkDevice device, VkObjectType type, void* object, const std::string& label) const {
    if (!set_object_name_ || label.empty()) return;
    const VkDebugUtilsObjectNameInfoEXT info{.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT,
                                             .objectType = type,
                                             .objectHandle = reinterpret_cast<std::uint64_t>(object),
                                             .pObjectName = label.c_str()};
    const std::scoped_lock lock(loader_lock());
    set_object_name_(device, &info);
}

void Instance::begin_label(VkCommandBuffer commands, std::string_view label) const {
    if (!begin_label_) return;
    const std::string terminated(label);
    const VkDebugUtilsLabelEXT info{.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT, .pLabelName = terminated.c_str()};
    const std::scoped_lock lock(loader_lock());
    begin_label_(commands, &info);
}

void Instance::end_label(VkCommandBuffer commands) const {
    if (!end_label_) return;
    const std::scoped_lock lock(loader_lock());
    end_label_(commands);
}

WindowSurface::WindowSurface(const Instance& instance, NativeWindow window) : instance_(instance.handle()) {
    const VkXcbSurfaceCreateInfoKHR info{.sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR,
                                         .connection = static_cast<xcb_connection_t*>(window.xcb_connection),
                                         .window = window.xcb_window};
    check(vkCreateXcbSurfaceKHR(instance_, &info, nullptr, &handle_), "create the window surface");
}

WindowSurface::~WindowSurface() { vkDestroySurfaceKHR(instance_, handle_, nullptr); }

} // namespace corvane::gpu
