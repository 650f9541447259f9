#include "corvane_gpu/device.hpp"
#include "corvane_gpu/vulkan/conversions.hpp"
#include "corvane_gpu/vulkan/queue.hpp"

#include <algorithm>

namespace corvane::gpu {
namespace {

VkSamplerAddressMode to_vulkan(AddressMode mode) {
    switch (mode) {
    case AddressMode::ClampToEdge: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    case AddressMode::Repeat: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    case AddressMode::MirroredRepeat: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
    }
    return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
}

float max_anisotropy(const Adapter& adapter) {
    return adapter.features.samplerAnisotropy ? adapter.properties.limits.maxSamplerAnisotropy : 1.0f;
}

} // namespace

Sampler Device::create_sampler(const SamplerDescription& description) const {
    return Sampler(make_object<SamplerState>(state()->context(), description.label, [&](SamplerState& sampler) {
        const VkFilter filter = description.filter == Filter::Linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
        const float anisotropy = std::min(description.anisotropy, max_anisotropy(sampler.context->adapter));
        const VkSamplerCreateInfo info{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                       .magFilter = filter,
                                       .minFilter = filter,
                                       .mipmapMode = description.mip_filter == Filter::Linear
                                                         ? VK_SAMPLER_MIPMAP_MODE_LINEAR
                                                         : VK_SAMPLER_MIPMAP_MODE_NEAREST,
                                       .addressModeU = to_vulkan(description.address_u),
                                       .addressModeV = to_vulkan(description.address_v),
                                       .addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                       .anisotropyEnable = anisotropy > 1.0f,
                                       .maxAnisotropy = anisotropy,
                                       .compareEnable = description.comparison.has_value(),
                                       .compareOp = to_vulkan(description.comparison.value_or(Comparison::Always)),
                                       .maxLod = VK_LOD_CLAMP_NONE};
        check(vkCreateSampler(sampler.device(), &info, nullptr, &sampler.handle), "create a sampler");
        sampler.apply_label(VK_OBJECT_TYPE_SAMPLER, sampler.handle);
    }));
}

} // namespace corvane::gpu
