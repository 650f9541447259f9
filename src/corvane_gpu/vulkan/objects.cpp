#include "corvane_gpu/vulkan/objects.hpp"

#include "corvane_gpu/vulkan/conversions.hpp"

namespace corvane::gpu {

void Object::apply_label(VkObjectType type, void* handle) const {
    context->instance.set_label(device(), type, handle, label);
}

void Object::spoil(std::string_view reason) {
    if (!failure.empty()) return;
    failure = label.empty() ? std::string(reason) : label + ": " + std::string(reason);
    context->instance.report(failure);
}

BufferState::~BufferState() {
    vkDestroyBuffer(device(), handle, nullptr);
    vkFreeMemory(device(), memory, nullptr);
}

void BufferState::allocate(std::size_t byte_count, VkBufferUsageFlags usage, MemoryKind kind) {
    size = byte_count;
    require(size > 0, "a buffer must not be empty");
    const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = size, .usage = usage};
    check(vkCreateBuffer(device(), &info, nullptr, &handle), "create a buffer");
    apply_label(VK_OBJECT_TYPE_BUFFER, handle);

    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(device(), handle, &requirements);
    memory = context->allocate(requirements, kind);
    check(vkBindBufferMemory(device(), handle, memory, 0), "bind a buffer's memory");
    if (kind == MemoryKind::Device) return;

    void* address = nullptr;
    check(vkMapMemory(device(), memory, 0, VK_WHOLE_SIZE, 0, &address), "map a buffer");
    mapped = static_cast<std::byte*>(address);
}

TextureState::~TextureState() {
    if (borrowed) return;
    vkDestroyImage(device(), handle, nullptr);
    vkFreeMemory(device(), memory, nullptr);
}

VkImageSubresourceRange TextureState::whole() const {
    return {.aspectMask = aspect_of(format), .levelCount = mip_levels, .layerCount = layers};
}

TextureViewState::~TextureViewState() { vkDestroyImageView(device(), handle, nullptr); }

SamplerState::~SamplerState() { vkDestroySampler(device(), handle, nullptr); }

BindGroupLayoutState::~BindGroupLayoutState() { vkDestroyDescriptorSetLayout(device(), handle, nullptr); }

BindGroupState::~BindGroupState() { vkDestroyDescriptorPool(device(), pool, nullptr); }

RenderPipelineState::~RenderPipelineState() {
    vkDestroyPipeline(device(), handle, nullptr);
    vkDestroyPipelineLayout(device(), layout, nullptr);
}

} // namespace corvane::gpu
