#include "corvane_gpu/command_encoder.hpp"

#include "corvane_gpu/vulkan/conversions.hpp"
#include "corvane_gpu/vulkan/recording.hpp"

#include <algorithm>

namespace corvane::gpu {
namespace {

VkRenderingAttachmentInfo attachment_info(Recording& recording, const TextureView& view, Extent size, bool clears) {
    const VkImageView handle = recording.use(view).handle;
    require(view.size() == size, "the attachments of a pass must have one size");
    return {.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
            .imageView = handle,
            .imageLayout = VK_IMAGE_LAYOUT_GENERAL,
            .loadOp = clears ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD,
            .storeOp = VK_ATTACHMENT_STORE_OP_STORE};
}

VkRenderingAttachmentInfo color_info(Recording& recording, const ColorAttachment& color, Extent size) {
    auto info = attachment_info(recording, color.view, size, color.clear.has_value());
    if (color.clear) std::ranges::copy(*color.clear, info.clearValue.color.float32);
    if (color.resolve) {
        info.resolveMode = VK_RESOLVE_MODE_AVERAGE_BIT;
        info.resolveImageView = attachment_info(recording, color.resolve, size, false).imageView;
        info.resolveImageLayout = VK_IMAGE_LAYOUT_GENERAL;
    }
    return info;
}

VkRenderingAttachmentInfo depth_info(Recording& recording, const DepthAttachment& depth, Extent size) {
    auto info = attachment_info(recording, depth.view, size, depth.clear.has_value());
    info.clearValue.depthStencil = {.depth = depth.clear.value_or(0.0f)};
    return info;
}

Extent size_of(const RenderPassDescription& pass) {
    require(!pass.colors.empty() || pass.depth, "a pass must have an attachment");
    return usable(pass.colors.empty() ? pass.depth->view : pass.colors.front().view).texture.size();
}

} // namespace

RenderPass::RenderPass(Recording& recording, const RenderPassDescription& description) : recording_(recording) {
    Extent size;
    PixelRect area;
    recording_.record([&](VkCommandBuffer commands) {
        size = size_of(description);
        area = description.area.value_or(PixelRect{0, 0, size.width, size.height});
        const bool inside = area.width > 0 && area.height > 0 && area.width <= size.width &&
                            area.height <= size.height && area.x <= size.width - area.width &&
                            area.y <= size.height - area.height;
        require(inside, "a pass's area must lie inside its attachments");
        std::vector<VkRenderingAttachmentInfo> colors;
        for (const ColorAttachment& color : description.colors) colors.push_back(color_info(recording_, color, size));
        std::optional<VkRenderingAttachmentInfo> depth;
        if (description.depth) depth = depth_info(recording_, *description.depth, size);

        const VkRenderingInfo info{
            .sType = VK_STRUCTURE_TYPE_RENDERING_INFO,
            .renderArea = {.offset = {static_cast<std::int32_t>(area.x), static_cast<std::int32_t>(area.y)},
                           .extent = {area.width, area.height}},
            .layerCount = 1,
            .colorAttachmentCount = count_of(colors),
            .pColorAttachments = colors.data(),
            .pDepthAttachment = depth ? &*depth : nullptr};
        full_barrier(commands);
        recording_.context->instance.begin_label(commands, description.label);
        vkCmdBeginRendering(commands, &info);
    });
    set_viewport(0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height));
    set_scissor(area.x, area.y, {area.width, area.height});
}

RenderPass::~RenderPass() {
    recording_.record([&](VkCommandBuffer commands) {
        vkCmdEndRendering(commands);
        recording_.context->instance.end_label(commands);
    });
}

void RenderPass::set_pipeline(const RenderPipeline& pipeline) {
    recording_.record([&](VkCommandBuffer commands) {
        if (pipeline_ == &usable(pipeline)) return;
        pipeline_ = &recording_.use(pipeline);
        groups_changed_ = true;
        vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_->handle);
        if (pipeline_->cull_set_by_pass) vkCmdSetCullMode(commands, to_vulkan(cull_));
    });
}

void RenderPass::set_bind_group(std::uint32_t index, const BindGroup& group) {
    recording_.record([&](VkCommandBuffer) {
        require(index < max_bind_groups, "a pass has four bind groups");
        if (groups_[index] == &usable(group)) return;
        groups_[index] = &recording_.use(group);
        groups_changed_ = true;
    });
}

void RenderPass::set_vertex_buffer(const Buffer& buffer) {
    recording_.record([&](VkCommandBuffer commands) {
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(commands, 0, 1, &recording_.use(buffer).handle, &offset);
    });
}

void RenderPass::set_index_buffer(const Buffer& buffer) {
    recording_.record([&](VkCommandBuffer commands) {
        vkCmdBindIndexBuffer(commands, recording_.use(buffer).handle, 0, VK_INDEX_TYPE_UINT32);
    });
}

void RenderPass::set_viewport(float x, float y, float width, float height) {
    recording_.record([&](VkCommandBuffer commands) {
        // The negative height turns Vulkan's clip space, whose y points down, the right way up.
        const VkViewport viewport{.x = x, .y = y + height, .width = width, .height = -height, .maxDepth = 1.0f};
        vkCmdSetViewport(commands, 0, 1, &viewport);
    });
}

void RenderPass::set_scissor(std::uint32_t x, std::uint32_t y, Extent size) {
    recording_.record([&](VkCommandBuffer commands) {
        const VkRect2D scissor{{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, {size.width, size.height}};
        vkCmdSetScissor(commands, 0, 1, &scissor);
    });
}

void RenderPass::set_cull_mode(CullMode mode) {
    recording_.record([&](VkCommandBuffer commands) {
        if (cull_ == mode) return;
        cull_ = mode;
        // The other pipelines keep their own, and the command may not be given while one of them is bound.
        if (pipeline_ && pipeline_->cull_set_by_pass) vkCmdSetCullMode(commands, to_vulkan(cull_));
    });
}

void RenderPass::clear(const PixelRect& area, const ClearColor& color) {
    recording_.record([&](VkCommandBuffer commands) {
        VkClearAttachment attachment{.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT, .colorAttachment = 0};
        std::ranges::copy(color, attachment.clearValue.color.float32);
        const VkClearRect rect{
            .rect = {{static_cast<std::int32_t>(area.x), static_cast<std::int32_t>(area.y)}, {area.width, area.height}},
            .baseArrayLayer = 0,
            .layerCount = 1};
        vkCmdClearAttachments(commands, 1, &attachment, 1, &rect);
    });
}

void RenderPass::draw(DrawRange vertices, DrawRange instances) {
    recording_.record([&](VkCommandBuffer commands) {
        bind_changed_groups();
        vkCmdDraw(commands, vertices.count, instances.count, vertices.first, instances.first);
    });
}

void RenderPass::draw_indexed(DrawRange indices, DrawRange instances) {
    recording_.record([&](VkCommandBuffer commands) {
        bind_changed_groups();
        vkCmdDrawIndexed(commands, indices.count, instances.count, indices.first, 0, instances.first);
    });
}

// Vulkan binds groups through a pipeline's layout, so binding waits until the pipeline of a draw is known.
void RenderPass::bind_changed_groups() {
    require(pipeline_ != nullptr, "a draw needs a pipeline");
    if (!std::exchange(groups_changed_, false)) return;

    std::vector<VkDescriptorSet> sets;
    for (const BindGroupLayout& layout : pipeline_->bind_group_layouts) {
        const BindGroupState* group = sets.size() < max_bind_groups ? groups_[sets.size()] : nullptr;
        require(group && group->layout.state()->types == layout.state()->types,
                "a draw needs a bind group for each layout of its pipeline");
        sets.push_back(group->handle);
    }
    if (sets.empty()) return;
    recording_.record([&](VkCommandBuffer commands) {
        vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_->layout, 0, count_of(sets),
                                sets.data(), 0, nullptr);
    });
}

CommandEncoder::CommandEncoder(std::unique_ptr<Recording> recording) : recording_(std::move(recording)) {}
CommandEncoder::CommandEncoder(CommandEncoder&&) noexcept = default;
CommandEncoder& CommandEncoder::operator=(CommandEncoder&&) noexcept = default;
CommandEncoder::~CommandEncoder() = default;

RenderPass CommandEncoder::begin_render_pass(const RenderPassDescription& description) {
    return RenderPass(*recording_, description);
}

void CommandEncoder::draw_fullscreen(std::string_view label, const ColorAttachment& target,
                                     const RenderPipeline& pipeline, const BindGroup& group) {
    RenderPass pass = begin_render_pass({.label = label, .colors = {target}});
    pass.set_pipeline(pipeline);
    pass.set_bind_group(0, group);
    pass.draw({.count = 3});
}

} // namespace corvane::gpu
