#include "corvane_gpu/bind_group.hpp"

#include "corvane_gpu/vulkan/queue.hpp"

namespace corvane::gpu {
namespace {

VkDescriptorType to_vulkan(BindingType type) {
    switch (type) {
    case BindingType::UniformBuffer: return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    case BindingType::StorageBuffer: return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    case BindingType::Texture: return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
    case BindingType::Sampler: return VK_DESCRIPTOR_TYPE_SAMPLER;
    case BindingType::SampledTexture: return VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    }
    std::unreachable();
}

template <typename Expected>
const Expected& resource_as(const BindingResource& resource) {
    const auto* found = std::get_if<Expected>(&resource);
    require(found != nullptr, "a resource must be of the kind that its binding declares");
    return *found;
}

void write_binding(const BindGroupState& group, std::uint32_t binding, VkDescriptorType type) {
    const BindingResource& resource = group.resources[binding];
    VkDescriptorBufferInfo buffer{.range = VK_WHOLE_SIZE};
    VkDescriptorImageInfo image{.imageLayout = VK_IMAGE_LAYOUT_GENERAL};
    switch (type) {
    case VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE: image.imageView = usable(resource_as<TextureView>(resource)).handle; break;
    case VK_DESCRIPTOR_TYPE_SAMPLER: image.sampler = usable(resource_as<Sampler>(resource)).handle; break;
    case VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER:
        image.imageView = usable(resource_as<SampledTexture>(resource).view).handle;
        image.sampler = usable(resource_as<SampledTexture>(resource).sampler).handle;
        break;
    default: buffer.buffer = usable(resource_as<Buffer>(resource)).handle;
    }
    const VkWriteDescriptorSet write{.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                                     .dstSet = group.handle,
                                     .dstBinding = binding,
                                     .descriptorCount = 1,
                                     .descriptorType = type,
                                     .pImageInfo = &image,
                                     .pBufferInfo = &buffer};
    vkUpdateDescriptorSets(group.device(), 1, &write, 0, nullptr);
}

// Bind groups are few and long-lived, so each has a pool of its own that goes when it does.
void allocate_set(BindGroupState& group, const BindGroupLayoutState& layout) {
    std::vector<VkDescriptorPoolSize> sizes;
    for (const VkDescriptorType type : layout.types) sizes.push_back({type, 1});
    const VkDescriptorPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                          .maxSets = 1,
                                          .poolSizeCount = count_of(sizes),
                                          .pPoolSizes = sizes.data()};
    check(vkCreateDescriptorPool(group.device(), &pool, nullptr, &group.pool), "create a descriptor pool");

    const VkDescriptorSetAllocateInfo allocation{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                                 .descriptorPool = group.pool,
                                                 .descriptorSetCount = 1,
                                                 .pSetLayouts = &layout.handle};
    check(vkAllocateDescriptorSets(group.device(), &allocation, &group.handle), "create a bind group");
    group.apply_label(VK_OBJECT_TYPE_DESCRIPTOR_SET, group.handle);
}

} // namespace

BindGroupLayout Device::create_bind_group_layout(std::string_view label,
                                                 const std::vector<BindingType>& bindings) const {
    return BindGroupLayout(
        make_object<BindGroupLayoutState>(state()->context(), label, [&](BindGroupLayoutState& layout) {
            std::vector<VkDescriptorSetLayoutBinding> entries;
            for (const BindingType type : bindings) {
                layout.types.push_back(to_vulkan(type));
                entries.push_back({.binding = count_of(entries),
                                   .descriptorType = to_vulkan(type),
                                   .descriptorCount = 1,
                                   .stageFlags = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT});
            }
            const VkDescriptorSetLayoutCreateInfo info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                                       .bindingCount = count_of(entries),
                                                       .pBindings = entries.data()};
            check(vkCreateDescriptorSetLayout(layout.device(), &info, nullptr, &layout.handle),
                  "create a bind group layout");
            layout.apply_label(VK_OBJECT_TYPE_DESCRIPTOR_SET_LAYOUT, layout.handle);
        }));
}

BindGroup Device::create_bind_group(std::string_view label, const BindGroupLayout& layout,
                                    const std::vector<BindingResource>& resources) const {
    return BindGroup(make_object<BindGroupState>(state()->context(), label, [&](BindGroupState& group) {
        const BindGroupLayoutState& shape = usable(layout);
        require(resources.size() == shape.types.size(), "a bind group must fill every binding of its layout");
        group.layout = layout;
        group.resources = resources;
        allocate_set(group, shape);
        for (std::uint32_t binding = 0; binding < resources.size(); ++binding) {
            write_binding(group, binding, shape.types[binding]);
        }
    }));
}

} // namespace corvane::gpu
