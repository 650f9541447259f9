#include "corvane_gpu/device.hpp"

#include "corvane_gpu/vulkan/queue.hpp"

namespace corvane::gpu {

Result<Device> Device::create(const DeviceOptions& options) {
    return failure_as_value([&] { return Device(std::make_shared<Queue>(options)); });
}

bool Device::is_software() const { return state()->context()->adapter.is_software(); }

std::uint32_t Device::max_texture_size() const { return state()->context()->max_texture_size(); }

CommandEncoder Device::create_encoder(std::string_view label) const {
    return CommandEncoder(std::make_unique<Recording>(state()->context(), label));
}

Result<> Device::submit(CommandEncoder encoder) const {
    return failure_as_value([&] {
        state()->throw_if_write_was_dropped();
        state()->submit(std::move(encoder.recording_));
    });
}

Result<> Device::wait_idle() const {
    return failure_as_value([&] {
        state()->throw_if_write_was_dropped();
        state()->wait_idle();
    });
}

} // namespace corvane::gpu
