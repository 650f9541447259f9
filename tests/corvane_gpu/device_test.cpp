#include "support/gpu_test.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <thread>

namespace corvane::gpu {
namespace {

using corvane::test::validated_device_options;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Transfers = corvane::test::GpuTest;

TEST_F(Transfers, NewTexturesReadAsZeroEvenInReusedMemory) {
    using enum TextureFormat;
    for (const auto format : {R8Unorm, Rgba8Unorm, Bgra8UnormSrgb, Rgba16Float, Depth32Float}) {
        const TextureDescription description{.size = {65, 3}, .format = format};
        const std::vector<std::uint8_t> dirt(65 * 3 * bytes_per_texel(format), 0x3c);
        {
            const Texture earlier = device.create_texture(description);
            device.write_texture(earlier, bytes_of(dirt));
            EXPECT_EQ(device.read_texture(earlier).value(), dirt);
        }
        EXPECT_THAT(device.read_texture(device.create_texture(description)).value(), Each(0));
    }
}

TEST_F(Transfers, WritesAndCopiesRegions) {
    const Texture source = device.create_texture({.size = {3, 3}, .format = TextureFormat::R8Unorm});
    const Texture copy = device.create_texture({.size = {3, 2}, .format = TextureFormat::R8Unorm, .layers = 2});
    const std::array<std::uint8_t, 6> padded_rows{1, 2, 99, 99, 3, 4};
    device.write_texture(source, bytes_of(padded_rows), {.x = 1, .y = 1}, 4);

    CommandEncoder encoder = device.create_encoder("encoder");
    encoder.copy_texture(source, copy, {.x = 2, .y = 1}, {.x = 1, .layer = 1});
    ASSERT_TRUE(device.submit(std::move(encoder)));

    EXPECT_THAT(device.read_texture(source).value(), ElementsAre(0, 0, 0, 0, 1, 2, 0, 3, 4));
    EXPECT_THAT(device.read_texture(copy, {.layer = 1}).value(), ElementsAre(0, 2, 0, 0, 4, 0));
    EXPECT_THAT(device.read_texture(copy).value(), Each(0));
}

TEST_F(Transfers, UploadsLargerThanTheStagingMemoryArriveIntact) {
    constexpr Extent size{1500, 1500};
    std::vector<Texture> textures;
    for (std::uint8_t fill = 0; fill < 10; ++fill) {
        textures.push_back(device.create_texture({.size = size}));
        device.write_texture(textures.back(), bytes_of(std::vector<std::uint8_t>(size.width * size.height * 4, fill)));
    }
    for (int fill = 0; fill < 10; ++fill) EXPECT_THAT(texel_at(textures[fill], 1499, 1499), Each(fill));
}

TEST_F(Transfers, ObjectsMayOutliveTheirDevice) {
    const Texture texture = device.create_texture({.size = {4, 4}});
    device = {};
    EXPECT_EQ(texture.view().size(), (Extent{4, 4}));
}

TEST(Device, MisuseIsAnErrorValueAndTheDeviceGoesOn) {
    std::vector<std::string> reports;
    const Device device =
        Device::create({.validate = true, .on_error = [&](std::string_view text) { reports.emplace_back(text); }})
            .value();
    const Texture huge = device.create_texture({.label = "huge", .size = {device.max_texture_size() + 1, 1}});
    const Texture small = device.create_texture({.size = {2, 2}});

    CommandEncoder encoder = device.create_encoder("encoder");
    encoder.begin_render_pass({.colors = {{huge.view()}}}).draw({.count = 3});
    EXPECT_THAT(device.submit(std::move(encoder)).error(),
                HasSubstr(fmt::format("huge: a texture of {}x1", device.max_texture_size() + 1)));

    device.write_texture(small, bytes_of(std::array<std::uint8_t, 15>{}));
    EXPECT_THAT(device.read_texture(small).error(), HasSubstr("every texel"));
    device.write_buffer(device.create_buffer({.size = 16}), bytes_of(1.0f), 13);
    EXPECT_THAT(device.wait_idle().error(), HasSubstr("inside its buffer"));
    EXPECT_THAT(device.read_texture(small, {.x = 1, .size = Extent{2, 1}}).error(), HasSubstr("inside its texture"));

    EXPECT_TRUE(device.read_texture(small));
    EXPECT_THAT(reports, Each(::testing::Not(HasSubstr("VUID"))));
}

TEST(Device, TheValidationLayerIsListening) {
    std::string reports;
    const Device device = Device::create({.validate = true, .on_error = [&](auto text) { reports += text; }}).value();
    const BindGroupLayout layout = device.create_bind_group_layout("layout", {BindingType::StorageBuffer});
    device.create_bind_group("group", layout, {device.create_buffer({.usage = BufferUsage::Uniform, .size = 16})});
    EXPECT_THAT(reports, HasSubstr("VUID"));
}

TEST(Device, TwoWorkAtOnceOnTwoThreads) {
    const auto clear = [](const Device& device, int level) {
        const Texture target = device.create_texture({.size = {32, 32}, .format = TextureFormat::R8Unorm});
        CommandEncoder encoder = device.create_encoder("encoder");
        (void)encoder.begin_render_pass({.colors = {{target.view(), ClearColor{static_cast<float>(level) / 255}}}});
        EXPECT_TRUE(device.submit(std::move(encoder)));
        EXPECT_THAT(device.read_texture(target).value(), Each(level));
    };
    // One thread keeps its device while the other starts and ends devices of its own, as an export does.
    const std::jthread other([&] {
        for (int level = 100; level < 120; ++level) clear(Device::create(validated_device_options()).value(), level);
    });
    const Device device = Device::create(validated_device_options()).value();
    for (int level = 0; level < 200; ++level) clear(device, level);
}

TEST(DeviceDeathTest, NoDriverIsAnErrorValue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto create_without_drivers = [] {
        for (const char* variable : {"VK_DRIVER_FILES", "VK_ICD_FILENAMES"}) setenv(variable, "/nonexistent.json", 1);
        const auto device = Device::create();
        if (!device) std::fputs(device.error().c_str(), stderr);
        std::exit(0);
    };
    EXPECT_EXIT(create_without_drivers(), ::testing::ExitedWithCode(0), "could not start Vulkan");
}

} // namespace
} // namespace corvane::gpu
