#include "corvane_gpu/vulkan/recording.hpp"

namespace corvane::gpu {
namespace {

constexpr VkPipelineStageFlags every_stage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
constexpr VkAccessFlags every_access = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;

} // namespace

Recording::Recording(std::shared_ptr<const Context> owner, std::string_view name) {
    context = std::move(owner);
    label = name;
    record([&](VkCommandBuffer) {
        const VkCommandBufferAllocateInfo allocation{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                                     .commandPool = context->command_pool,
                                                     .commandBufferCount = 1};
        check(vkAllocateCommandBuffers(device(), &allocation, &handle_), "allocate a command buffer");
        apply_label(VK_OBJECT_TYPE_COMMAND_BUFFER, handle_);
        const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                             .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
        check(vkBeginCommandBuffer(handle_, &begin), "begin a command buffer");
    });
}

Recording::~Recording() { vkFreeCommandBuffers(device(), context->command_pool, 1, &handle_); }

VkCommandBuffer Recording::finish() {
    if (!failure.empty()) throw Failure(failure);
    check(vkEndCommandBuffer(handle_), "finish a command buffer");
    return handle_;
}

void full_barrier(VkCommandBuffer commands) {
    const VkMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER,
                                  .srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT,
                                  .dstAccessMask = every_access | VK_ACCESS_HOST_READ_BIT};
    vkCmdPipelineBarrier(commands, every_stage, every_stage | VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0, nullptr, 0,
                         nullptr);
}

void change_layout(VkCommandBuffer commands, const TextureState& texture, VkImageLayout from, VkImageLayout to) {
    const VkImageMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
                                       .srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT,
                                       .dstAccessMask = every_access,
                                       .oldLayout = from,
                                       .newLayout = to,
                                       .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                       .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                       .image = texture.handle,
                                       .subresourceRange = texture.whole()};
    vkCmdPipelineBarrier(commands, every_stage, every_stage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

} // namespace corvane::gpu
