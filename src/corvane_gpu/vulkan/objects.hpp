#pragma once

#include "corvane_gpu/vulkan/context.hpp"

namespace corvane::gpu {

/// What a `Handle` points to. Each kind destroys its Vulkan handles, which are null where creation stopped short.
struct Object {
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    VkDevice device() const { return context->device; }
    void apply_label(VkObjectType type, void* handle) const;
    /// Marks the object unusable and reports why. The first reason stays.
    void spoil(std::string_view reason);

    std::shared_ptr<const Context> context;
    std::string label;
    /// Empty while the object is usable.
    std::string failure;
};

/// Makes an object and fills it in with `build`; a `Failure` thrown from there spoils it.
template <typename State, typename Build>
std::shared_ptr<State> make_object(std::shared_ptr<const Context> context, std::string_view label, Build build) {
    auto state = std::make_shared<State>();
    state->context = std::move(context);
    state->label = label;
    try {
        build(*state);
    } catch (const Failure& failure) {
        state->spoil(failure.what());
    }
    return state;
}

/// The object behind a handle. Throws when the handle is empty or the object spoiled.
template <typename State>
const State& usable(const Handle<State>& handle) {
    require(static_cast<bool>(handle), "a GPU object must be created before it is used");
    if (!handle.state()->failure.empty()) throw Failure(handle.state()->failure);
    return *handle.state();
}

struct BufferState : Object {
    ~BufferState();
    void allocate(std::size_t byte_count, VkBufferUsageFlags usage, MemoryKind kind);

    VkBuffer handle = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::size_t size = 0;
    /// Null for `MemoryKind::Device`.
    std::byte* mapped = nullptr;
};

/// Images stay in the general layout for life, so no command needs to know what came before it.
struct TextureState : Object {
    ~TextureState();
    VkImageSubresourceRange whole() const;

    VkImage handle = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    /// Whether the image belongs to a swapchain.
    bool borrowed = false;
    Extent size;
    TextureFormat format = TextureFormat::Rgba8Unorm;
    std::uint32_t layers = 1;
    std::uint32_t mip_levels = 1;
};

struct TextureViewState : Object {
    ~TextureViewState();

    VkImageView handle = VK_NULL_HANDLE;
    Texture texture;
    TextureFormat format = TextureFormat::Rgba8Unorm;
};

struct SamplerState : Object {
    ~SamplerState();

    VkSampler handle = VK_NULL_HANDLE;
};

struct BindGroupLayoutState : Object {
    ~BindGroupLayoutState();

    VkDescriptorSetLayout handle = VK_NULL_HANDLE;
    std::vector<VkDescriptorType> types;
};

struct BindGroupState : Object {
    ~BindGroupState();

    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkDescriptorSet handle = VK_NULL_HANDLE;
    BindGroupLayout layout;
    std::vector<BindingResource> resources;
};

struct RenderPipelineState : Object {
    ~RenderPipelineState();

    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkPipeline handle = VK_NULL_HANDLE;
    std::vector<BindGroupLayout> bind_group_layouts;
    bool cull_set_by_pass = false;
};

} // namespace corvane::gpu
