#include "corvane_gpu/pipeline.hpp"

#include "corvane_gpu/shaders.hpp"
#include "corvane_gpu/vulkan/conversions.hpp"
#include "corvane_gpu/vulkan/queue.hpp"

namespace corvane::gpu {
namespace {

/// The shader modules of a pipeline with their constants; only needed while the pipeline is compiled.
class ShaderStages {
public:
    ShaderStages(const Object& pipeline, std::string_view label, std::span<const std::uint32_t> constants)
        : pipeline_(pipeline), device_(pipeline.device()), label_(label) {
        constexpr std::uint32_t word = sizeof(std::uint32_t);
        for (std::uint32_t id = 0; id < constants.size(); ++id) constant_places_.push_back({id, id * word, word});
        constants_ = {count_of(constant_places_), constant_places_.data(), constants.size_bytes(), constants.data()};
    }
    ShaderStages(const ShaderStages&) = delete;
    ShaderStages& operator=(const ShaderStages&) = delete;
    ~ShaderStages() {
        for (const auto& stage : stages_) vkDestroyShaderModule(device_, stage.module, nullptr);
    }

    void add(VkShaderStageFlagBits stage, ShaderCode code) {
        const VkShaderModuleCreateInfo info{
            .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO, .codeSize = code.size_bytes(), .pCode = code.data()};
        VkShaderModule module = VK_NULL_HANDLE;
        check(vkCreateShaderModule(device_, &info, nullptr, &module), "load a shader");
        pipeline_.context->instance.set_label(device_, VK_OBJECT_TYPE_SHADER_MODULE, module, label_);
        stages_.push_back({.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                           .stage = stage,
                           .module = module,
                           .pName = "main",
                           .pSpecializationInfo = constant_places_.empty() ? nullptr : &constants_});
    }

    std::span<const VkPipelineShaderStageCreateInfo> all() const { return stages_; }

private:
    const Object& pipeline_;
    VkDevice device_;
    std::string label_;
    std::vector<VkSpecializationMapEntry> constant_places_;
    VkSpecializationInfo constants_{};
    std::vector<VkPipelineShaderStageCreateInfo> stages_;
};

/// The vertex input state with the arrays that it points into.
struct VertexInput {
    explicit VertexInput(const VertexLayout& layout) : binding{.stride = layout.stride} {
        constexpr std::array float_formats{VK_FORMAT_R32_SFLOAT, VK_FORMAT_R32G32_SFLOAT, VK_FORMAT_R32G32B32_SFLOAT,
                                           VK_FORMAT_R32G32B32A32_SFLOAT};
        for (const auto& [location, components, offset] : layout.attributes) {
            require(components >= 1 && components <= float_formats.size(),
                    "a vertex attribute must have 1 to 4 floats");
            attributes.push_back({.location = location, .format = float_formats[components - 1], .offset = offset});
        }
        info = {.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
                .vertexBindingDescriptionCount = attributes.empty() ? 0u : 1u,
                .pVertexBindingDescriptions = &binding,
                .vertexAttributeDescriptionCount = count_of(attributes),
                .pVertexAttributeDescriptions = attributes.data()};
    }

    VkVertexInputBindingDescription binding;
    std::vector<VkVertexInputAttributeDescription> attributes;
    VkPipelineVertexInputStateCreateInfo info{};
};

VkPipelineColorBlendAttachmentState blend_state(Blend blend) {
    const VkBlendFactor kept = blend == Blend::Additive ? VK_BLEND_FACTOR_ONE : VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    return {.blendEnable = blend != Blend::Replace,
            .srcColorBlendFactor = VK_BLEND_FACTOR_ONE,
            .dstColorBlendFactor = kept,
            .colorBlendOp = VK_BLEND_OP_ADD,
            .srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE,
            .dstAlphaBlendFactor = kept,
            .alphaBlendOp = VK_BLEND_OP_ADD,
            .colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                              VK_COLOR_COMPONENT_A_BIT};
}

/// The attachment formats and blend state with the arrays that they point into.
struct Outputs {
    explicit Outputs(const RenderPipelineDescription& description) {
        for (const ColorTarget& target : description.color_targets) {
            formats.push_back(to_vulkan(target.format));
            blends.push_back(blend_state(target.blend));
        }
        rendering = {.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO,
                     .colorAttachmentCount = count_of(formats),
                     .pColorAttachmentFormats = formats.data(),
                     .depthAttachmentFormat =
                         description.depth ? to_vulkan(TextureFormat::Depth32Float) : VK_FORMAT_UNDEFINED};
        blending = {.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
                    .attachmentCount = count_of(blends),
                    .pAttachments = blends.data()};
    }

    std::vector<VkFormat> formats;
    std::vector<VkPipelineColorBlendAttachmentState> blends;
    VkPipelineRenderingCreateInfo rendering{};
    VkPipelineColorBlendStateCreateInfo blending{};
};

VkPipelineRasterizationStateCreateInfo rasterization_state(const RenderPipelineDescription& description) {
    const DepthTest depth = description.depth.value_or(DepthTest{});
    return {.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
            .polygonMode = VK_POLYGON_MODE_FILL,
            .cullMode = to_vulkan(description.cull),
            .frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE,
            .depthBiasEnable = depth.bias_constant != 0.0f || depth.bias_slope != 0.0f,
            .depthBiasConstantFactor = depth.bias_constant,
            .depthBiasSlopeFactor = depth.bias_slope,
            .lineWidth = 1.0f};
}

VkPipelineDepthStencilStateCreateInfo depth_state(const std::optional<DepthTest>& depth) {
    return {.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
            .depthTestEnable = depth.has_value(),
            .depthWriteEnable = depth && depth->write,
            .depthCompareOp = to_vulkan(depth ? depth->comparison : Comparison::Always)};
}

constexpr VkPipelineInputAssemblyStateCreateInfo triangle_list{
    .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
    .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
constexpr VkPipelineViewportStateCreateInfo one_viewport{
    .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO, .viewportCount = 1, .scissorCount = 1};
constexpr std::array states_set_by_passes{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR,
                                          VK_DYNAMIC_STATE_CULL_MODE};

VkPipelineDynamicStateCreateInfo dynamic_state(const RenderPipelineDescription& description) {
    const bool cull_set_by_pass = description.cull == CullMode::SetByPass;
    return {.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
            .dynamicStateCount = static_cast<std::uint32_t>(states_set_by_passes.size() - (cull_set_by_pass ? 0 : 1)),
            .pDynamicStates = states_set_by_passes.data()};
}

void create_layout(RenderPipelineState& pipeline, std::string_view label) {
    std::vector<VkDescriptorSetLayout> sets;
    for (const BindGroupLayout& layout : pipeline.bind_group_layouts) sets.push_back(usable(layout).handle);
    const VkPipelineLayoutCreateInfo info{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                          .setLayoutCount = count_of(sets),
                                          .pSetLayouts = sets.data()};
    check(vkCreatePipelineLayout(pipeline.device(), &info, nullptr, &pipeline.layout), "create a pipeline layout");
    pipeline.context->instance.set_label(pipeline.device(), VK_OBJECT_TYPE_PIPELINE_LAYOUT, pipeline.layout,
                                         std::string(label));
}

void compile(RenderPipelineState& pipeline, const RenderPipelineDescription& description) {
    ShaderStages stages(pipeline, description.shader_label, description.constants);
    stages.add(VK_SHADER_STAGE_VERTEX_BIT, description.vertex_shader);
    if (!description.fragment_shader.empty()) stages.add(VK_SHADER_STAGE_FRAGMENT_BIT, description.fragment_shader);

    const VertexInput vertex_input(description.vertex_layout);
    const Outputs outputs(description);
    const auto rasterization = rasterization_state(description);
    const auto depth = depth_state(description.depth);
    const auto dynamic = dynamic_state(description);
    const VkPipelineMultisampleStateCreateInfo multisampling{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = static_cast<VkSampleCountFlagBits>(description.samples)};
    const VkGraphicsPipelineCreateInfo info{.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
                                            .pNext = &outputs.rendering,
                                            .stageCount = count_of(stages.all()),
                                            .pStages = stages.all().data(),
                                            .pVertexInputState = &vertex_input.info,
                                            .pInputAssemblyState = &triangle_list,
                                            .pViewportState = &one_viewport,
                                            .pRasterizationState = &rasterization,
                                            .pMultisampleState = &multisampling,
                                            .pDepthStencilState = &depth,
                                            .pColorBlendState = &outputs.blending,
                                            .pDynamicState = &dynamic,
                                            .layout = pipeline.layout};
    check(vkCreateGraphicsPipelines(pipeline.device(), VK_NULL_HANDLE, 1, &info, nullptr, &pipeline.handle),
          "compile a pipeline");
    pipeline.apply_label(VK_OBJECT_TYPE_PIPELINE, pipeline.handle);
}

} // namespace

ShaderCode fullscreen_vertex_shader() { return shaders::fullscreen_vert; }

RenderPipeline Device::create_render_pipeline(const RenderPipelineDescription& description) const {
    return RenderPipeline(
        make_object<RenderPipelineState>(state()->context(), description.label, [&](RenderPipelineState& pipeline) {
            pipeline.bind_group_layouts = description.bind_group_layouts;
            pipeline.cull_set_by_pass = description.cull == CullMode::SetByPass;
            create_layout(pipeline, description.layout_label);
            compile(pipeline, description);
        }));
}

} // namespace corvane::gpu
