#pragma once

#include "corvane_gpu/device.hpp"

#include <gtest/gtest.h>

namespace corvane::test {

/// Options for a device whose every error and validation message fails the running test.
inline gpu::DeviceOptions validated_device_options() {
    return {.label = "corvane.test.device", .validate = true, .on_error = [](std::string_view message) {
                ADD_FAILURE() << message;
            }};
}

/// The fixture of every test that draws: a fresh device, watched by the validation layer.
class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = gpu::Device::create(validated_device_options());
        ASSERT_TRUE(created) << created.error();
        device = *created;
    }

    /// Red, green, blue and alpha (or blue first, as the format has it) of one texel of an 8-bit colour texture.
    std::array<int, 4> texel_at(const gpu::Texture& texture, std::uint32_t x, std::uint32_t y) const {
        const auto bytes = device.read_texture(texture, {.x = x, .y = y, .size = gpu::Extent{1, 1}}).value();
        return {bytes.at(0), bytes.at(1), bytes.at(2), bytes.at(3)};
    }

    gpu::Device device;
};

} // namespace corvane::test
