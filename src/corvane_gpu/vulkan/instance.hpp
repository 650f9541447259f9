#pragma once

#include "corvane_gpu/device.hpp"
#include "corvane_gpu/vulkan/failure.hpp"

#include <mutex>

namespace corvane::gpu {

/// Held by whatever adds to, takes from or walks the Vulkan loader's list of the process's instances and devices. The
/// loader walks that list unguarded when it names objects or makes swapchains, so two devices on two threads would
/// otherwise race when one of them starts or ends. A callback may take it again on the same thread.
std::recursive_mutex& loader_lock();

/// One connection to the Vulkan drivers, and where its errors go.
class Instance {
public:
    explicit Instance(const DeviceOptions& options);
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance();

    VkInstance handle() const { return handle_; }
    void report(std::string_view message) const;

    /// Names an object or a run of commands for validation messages and GPU captures.
    void set_label(VkDevice device, VkObjectType type, void* object, const std::string& label) const;
    void begin_label(VkCommandBuffer commands, std::string_view label) const;
    void end_label(VkCommandBuffer commands) const;

private:
    std::function<void(std::string_view)> on_error_;
    VkInstance handle_ = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    PFN_vkSetDebugUtilsObjectNameEXT set_object_name_ = nullptr;
    PFN_vkCmdBeginDebugUtilsLabelEXT begin_label_ = nullptr;
    PFN_vkCmdEndDebugUtilsLabelEXT end_label_ = nullptr;
};

/// Vulkan's handle on a window.
class WindowSurface {
public:
    WindowSurface(const Instance& instance, NativeWindow window);
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;
    ~WindowSurface();

    VkSurfaceKHR handle() const { return handle_; }

private:
    VkInstance instance_;
    VkSurfaceKHR handle_ = VK_NULL_HANDLE;
};

} // namespace corvane::gpu
