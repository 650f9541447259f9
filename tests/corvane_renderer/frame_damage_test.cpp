#include "sketch.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"

#include <tbb/task_arena.h>

#include <functional>
#include <limits>

namespace corvane::test {
namespace {

using namespace renderer;

constexpr std::uint32_t width = 300, height = 200;

/// Shapes, a blurred ellipse, a glowing text and a glass over some of them (without the glass, when asked).
struct Scene {
    Sketch sketch{300, 200, rgba(0.1f, 0.2f, 0.3f)};
    EntityID square, under_glass, blurred, glowing, glass, last;

    explicit Scene(bool with_glass = true) {
        square = sketch.add(rectangle(30, 30, solid(rgba(1, 0, 0))), at(10, 150));
        under_glass = sketch.add(ellipse(40, 40, rgba(0, 1, 0)), at(140, 30));
        blurred = sketch.add(ellipse(60, 40, rgba(1, 0.8f, 0.2f)), at(20, 20));
        sketch.entity(blurred).effects.push_back({EffectID{Uuid{3, 2}}, LayerBlurEffect{12}});
        glowing = sketch.add(text("Glow", 40, opaque_white), at(150, 120));
        sketch.entity(glowing).effects.push_back({EffectID{Uuid{3, 3}}, GlowEffect{10, 1.5f, rgba(0, 1, 1)}});
        glass = sketch.add(rectangle(90, 60, solid(rgba(1, 1, 1, 0.2f))), at(120, 20));
        if (with_glass)
            sketch.entity(glass).effects.push_back(
                {EffectID{Uuid{3, 4}}, GlassEffect{8, 0.5f, 0.2f, rgba(1, 0, 1, 0.3f)}});
        last = sketch.add(rectangle(20, 20, solid(rgba(1, 1, 0))), at(260, 160));
    }
};

vector::Pixmap draw(FrameRenderer& frames, const PreparedFrame& frame, const vector::PixelRect& area) {
    vector::Pixmap pixels(area);
    const RenderRegion region{{width, height},
                              {static_cast<std::uint32_t>(area.x0), static_cast<std::uint32_t>(area.y0)},
                              {static_cast<std::uint32_t>(area.width()), static_cast<std::uint32_t>(area.height())}};
    EXPECT_TRUE(render_prepared_frame(frames, frame, pixels.view(), region));
    return pixels;
}

std::size_t damaged_pixels(const FrameDamage& damage) {
    std::size_t pixels = 0;
    for (const vector::PixelRect& area : damage.areas) pixels += area.pixel_count();
    return pixels;
}

struct Edit {
    const char* edit;
    std::function<void(Scene&)> apply;
    /// At most this share of the raster is drawn again. A change below the glass draws the glass again too.
    double largest_share;
};

const std::vector<Edit>& edits() {
    static const std::vector<Edit> cases = {
        {"nothing", [](Scene&) {}, 0},
        {"a shape moves", [](Scene& scene) { scene.sketch.entity(scene.square).transform.position.x += 7; }, 0.12},
        {"the shape under the glass moves",
         [](Scene& scene) { scene.sketch.entity(scene.under_glass).transform.position.y += 5; }, 0.3},
        {"a blurred shape fades", [](Scene& scene) { scene.sketch.entity(scene.blurred).transform.opacity = 0.5f; },
         0.3},
        {"the glow changes colour",
         [](Scene& scene) {
             std::get<GlowEffect>(scene.sketch.entity(scene.glowing).effects.front().effect).color = rgba(1, 0, 0);
         },
         0.5},
        {"a shape is hidden", [](Scene& scene) { scene.sketch.entity(scene.square).visible = false; }, 0.12},
        {"a shape is removed",
         [](Scene& scene) {
             scene.sketch.project.entities.erase(scene.under_glass);
             std::erase(scene.sketch.project.hierarchy, HierarchyNode(scene.under_glass));
         },
         0.3},
        {"the first shape is raised to the top", [](Scene& scene) { scene.sketch.entity(scene.square).z = 1; }, 1},
        {"a shape is added",
         [](Scene& scene) { scene.sketch.add(rectangle(10, 10, solid(rgba(0, 0, 0))), at(100, 100)); }, 0.01},
    };
    return cases;
}

// A picture of the earlier frame with the damage drawn again from the new one must be the new frame drawn whole:
// a stale pixel anywhere fails.
TEST(FrameDamage, RedrawingTheDamageGivesTheWholeNewPicture) {
    for (const bool glass : {true, false})
        for (const Edit& change : edits()) {
            SCOPED_TRACE(change.edit);
            SCOPED_TRACE(glass ? "with the glass" : "without it");
            Scene scene(glass);
            auto frames = create_renderer(std::nullopt, RenderPurpose::Export).value();
            const PreparedFrame before = prepare_project_frame(frames, scene.sketch.project, width, height, 0).value();
            vector::Pixmap picture = draw(frames, before, {0, 0, width, height});

            change.apply(scene);
            const PreparedFrame after = prepare_project_frame(frames, scene.sketch.project, width, height, 0).value();
            ASSERT_TRUE(after.damage);
            EXPECT_EQ(after.damage->since, before.serial);
            EXPECT_NE(after.serial, before.serial);
            EXPECT_LE(damaged_pixels(*after.damage), change.largest_share * width * height);
            for (const vector::PixelRect& area : after.damage->areas)
                vector::copy_pixels(draw(frames, after, area).view(), picture.view());

            auto fresh = create_renderer(std::nullopt, RenderPurpose::Export).value();
            const PreparedFrame whole = prepare_project_frame(fresh, scene.sketch.project, width, height, 0).value();
            EXPECT_FALSE(whole.damage);
            EXPECT_EQ(largest_difference(picture.bytes(), draw(fresh, whole, {0, 0, width, height}).bytes()), 0);
        }
}

// Shapes without effects are encoded on all cores once a frame has enough of them; the frames, their damage and what
// the next frame reuses of them must be those of encoding everything in turn.
TEST(FrameDamage, EncodingOnAllCoresGivesTheFramesEncodedInTurn) {
    constexpr std::size_t in_turn = std::numeric_limits<std::size_t>::max();
    for (const bool glass : {true, false})
        for (const Edit& change : edits()) {
            SCOPED_TRACE(change.edit);
            SCOPED_TRACE(glass ? "with the glass" : "without it");
            Scene scene(glass);
            auto plain = create_renderer(std::nullopt, RenderPurpose::Export).value();
            auto parallel = create_renderer(std::nullopt, RenderPurpose::Export).value();
            plain.parallel_encoding_from = in_turn;
            parallel.parallel_encoding_from = 0;
            const auto both_alike = [&](const char* frame) {
                SCOPED_TRACE(frame);
                const PreparedFrame expected =
                    prepare_project_frame(plain, scene.sketch.project, width, height, 0).value();
                const PreparedFrame got =
                    prepare_project_frame(parallel, scene.sketch.project, width, height, 0).value();
                ASSERT_EQ(got.damage.has_value(), expected.damage.has_value());
                if (expected.damage) {
                    EXPECT_EQ(got.damage->areas, expected.damage->areas);
                }
                EXPECT_EQ(got.blur_layers.size(), expected.blur_layers.size());
                EXPECT_EQ(largest_difference(draw(parallel, got, {0, 0, width, height}).bytes(),
                                             draw(plain, expected, {0, 0, width, height}).bytes()),
                          0);
            };
            both_alike("first");
            change.apply(scene);
            both_alike("edited");
            scene.sketch.entity(scene.last).transform.position.y -= 3;
            both_alike("after the edit");
        }
}

/// Shows a plain picture on one entity while `playing`.
class FakeMedia : public MediaFrameSource {
public:
    explicit FakeMedia(EntityID target) : target_(target) {}
    void find_frames(const Project&, double, const CancelFlag&, MediaImages& images) override {
        if (playing) images.emplace(target_, vector::Image(Bytes(4 * 4 * 4, 255), 4, 4));
    }
    bool playing = true;

private:
    EntityID target_;
};

TEST(FrameDamage, AnEntityThatShowedAMediaFrameIsDrawnAgainWhenItShowsItsOwnImage) {
    Sketch sketch(width, height, rgba(0, 0, 0));
    const Bytes png = image::encode_png(Bytes(4 * 4 * 4, 0), {4, 4}).value();
    const EntityID poster =
        sketch.add(new_image_entity({SharedBytes(png), ImageFormat::Png, {4, 4}, {50, 50}, 1}), at(10, 10));
    auto frames = create_renderer(std::nullopt, RenderPurpose::Export).value();
    auto media = std::make_unique<FakeMedia>(poster);
    FakeMedia& source = *media;
    frames.media = std::move(media);
    const auto middle = [&](const PreparedFrame& frame) {
        return draw(frames, frame, {0, 0, width, height}).view().at(35, 35)[0];
    };
    EXPECT_EQ(middle(prepare_project_frame(frames, sketch.project, width, height, 0).value()), 255);
    source.playing = false;
    const PreparedFrame stopped = prepare_project_frame(frames, sketch.project, width, height, 0).value();
    ASSERT_TRUE(stopped.damage);
    EXPECT_FALSE(stopped.damage->areas.empty());
    EXPECT_EQ(middle(stopped), 0);
}

TEST(FrameDamage, AFrameOfOtherInputsIsNotComparedWithTheOneBefore) {
    Scene scene;
    auto frames = create_renderer(std::nullopt, RenderPurpose::Export).value();
    ASSERT_TRUE(prepare_project_frame(frames, scene.sketch.project, width, height, 0));
    EXPECT_FALSE(prepare_project_frame(frames, scene.sketch.project, width / 2, height / 2, 0).value().damage);
    scene.sketch.project.background_color = rgba(1, 1, 1);
    EXPECT_FALSE(prepare_project_frame(frames, scene.sketch.project, width / 2, height / 2, 0).value().damage);
    // Each project is compared with its own frame before.
    const ProjectID other{Uuid{7, 7}};
    EXPECT_FALSE(prepare_project_frame(frames, Sketch().project, width / 2, height / 2, 0, other).value().damage);
    EXPECT_TRUE(prepare_project_frame(frames, scene.sketch.project, width / 2, height / 2, 0).value().damage);
}

TEST(FrameDamage, TheFramesARendererReplacedAreFreedByItsEnd) {
    Scene scene;
    std::weak_ptr<const Project> replaced;
    // With no thread but this one, whatever is left to other threads waits until the renderer's end lets it go.
    tbb::task_arena alone(1);
    alone.execute([&] {
        auto frames = create_renderer(std::nullopt, RenderPurpose::Export).value();
        auto first = std::make_shared<const Project>(evaluate_project_at(scene.sketch.project, 0));
        replaced = first;
        ASSERT_TRUE(prepare_evaluated_frame(frames, std::move(first), width, height, 0));
        ASSERT_TRUE(prepare_project_frame(frames, scene.sketch.project, width, height, 0));
    });
    EXPECT_TRUE(replaced.expired());
}

} // namespace
} // namespace corvane::test
