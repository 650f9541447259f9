#include "corvane_base/file.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "fixtures.hpp"
#include "vector_scenes.hpp"

#include <gtest/gtest.h>
#include <rlottie_capi.h>

#include <memory>
#include <regex>

// The outside judge: our Lottie file played by rlottie against our own picture of the same instant.

namespace corvane::test {
namespace {

using namespace vector_scenes;

constexpr double frames_per_second = 10;

std::string exported_lottie(const Project& project, double end_seconds) {
    const ScratchFolder folder;
    const exporting::ExportEventChannel channel;
    const CancelFlag cancel;
    const auto destination = folder / "scene.json";
    const exporting::export_requests::Lottie request{
        .job = job_of(frames_per_second, 0, end_seconds, side, side), .destination = destination, .project = project};
    const auto outcome = exporting::run_lottie_export(request, cancel, exporting::ExportEvents(channel));
    EXPECT_TRUE(outcome.has_value()) << (outcome ? "" : exporting::describe(outcome.error()));
    return std::string(text_of(read_file(destination, UINT32_MAX).value_or(Bytes{})));
}

/// The Lottie format turns a star by its "r" once; the rlottie release that the tests use turns it twice, so the
/// file it plays has every star's turn halved.
std::string with_star_turns_halved(const std::string& json) {
    static const std::regex star_turn(R"(("ty": "sr",[^]*?"r": \{\s*"a": 0,\s*"k": )([-0-9.e+]+))");
    std::string halved;
    auto rest = json.cbegin();
    for (std::sregex_iterator match(json.cbegin(), json.cend(), star_turn), end; match != end; ++match) {
        halved.append(rest, (*match)[2].first);
        halved += std::to_string(std::stod((*match)[2].str()) / 2);
        rest = (*match)[2].second;
    }
    halved.append(rest, json.cend());
    return halved;
}

/// rlottie widens a stroke evenly under an uneven scale, where our renderer and SVG follow the scale; the scenes
/// keep their flips and lose only what would differ for that reason alone.
Project flips_with_even_strokes() {
    Project project = flips();
    for (auto& [id, entity] : project.entities)
        if (std::abs(entity.transform.scale_x) != std::abs(entity.transform.scale_y)) entity.shape()->stroke.reset();
    return project;
}

/// A picture of one colour shown at twice its size, turned and faded.
Project image_layer() {
    Sketch sketch(side, side);
    Bytes pixels;
    for (int i = 0; i < 20 * 10; ++i) pixels.insert(pixels.end(), {30, 160, 90, 255});
    const Bytes png = image::encode_png(pixels, {20, 10}).value();
    Entity picture = new_image_entity({SharedBytes(png), ImageFormat::Png, {20, 10}, {60, 30}, 0.8f});
    sketch.add(std::move(picture), {.position = {30, 20}, .rotation = 0.3f});
    return sketch.project;
}

/// rlottie's premultiplied ARGB words as straight RGBA bytes.
Picture played_by_rlottie(const std::string& json, std::size_t frame) {
    const std::unique_ptr<Lottie_Animation, void (*)(Lottie_Animation*)> animation(
        lottie_animation_from_data(with_star_turns_halved(json).c_str(), "scene", ""), lottie_animation_destroy);
    if (!animation) {
        ADD_FAILURE() << "rlottie cannot read the file";
        return {};
    }
    std::vector<std::uint32_t> words(std::size_t{side} * side);
    lottie_animation_render(animation.get(), frame, words.data(), side, side, std::size_t{side} * 4);
    Bytes pixels(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t word = words[i];
        const int alpha = static_cast<int>(word >> 24);
        for (int channel = 0; channel < 3; ++channel) {
            const int premultiplied = static_cast<int>((word >> (16 - 8 * channel)) & 0xff);
            pixels[i * 4 + channel] =
                static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255, (premultiplied * 255 + alpha / 2) / alpha));
        }
        pixels[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
    }
    return {std::move(pixels), side, side};
}

TEST(LottieRendering, MatchesOurPictureOfTheSameInstant) {
    struct Case {
        std::string name;
        Project project;
        std::size_t frame;
    };
    const Case cases[] = {
        {"stroked-star", stroked_star(), 0}, {"pills", pills(), 0},
        {"gradients", gradients(), 0},       {"flips", flips_with_even_strokes(), 0},
        {"animated", animated(false), 5},    {"image", image_layer(), 0},
        {"phone-photo", phone_photo(), 0},   {"phone-png", phone_photo(ImageFormat::Png), 0},
    };
    for (const Case& c : cases) {
        const double seconds = static_cast<double>(c.frame) / frames_per_second;
        const Picture ours = render(c.project, side, side, seconds);
        const Picture theirs = played_by_rlottie(exported_lottie(c.project, 1), c.frame);
        ours.keep("lottie-" + c.name + "-ours");
        theirs.keep("lottie-" + c.name + "-rlottie");
        EXPECT_GT(share_painted(ours), 0.05) << c.name;
        EXPECT_LT(share_differing(ours, theirs), most_differing_share) << c.name;
    }
}

// The comparison itself must notice a lost flip.
TEST(LottieRendering, NoticesAShapeOutOfPlace) {
    const Project project = flips();
    Project unflipped = project;
    for (auto& [id, entity] : unflipped.entities) entity.transform.scale_x = std::abs(entity.transform.scale_x);
    EXPECT_GT(share_differing(render(project, side, side), played_by_rlottie(exported_lottie(unflipped, 1), 0)),
              10 * most_differing_share);
}

} // namespace
} // namespace corvane::test
