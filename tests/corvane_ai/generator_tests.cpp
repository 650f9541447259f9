#include "generation_fixture.hpp"

#include "corvane_ai/design_plan.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <atomic>
#include <set>
#include <thread>

namespace corvane::ai {
namespace {

using namespace test;
using namespace document;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> entity_names(const Project& project) {
    std::vector<std::string> names;
    for (const Entity& entity : project.entities.values()) names.push_back(entity.name);
    return names;
}

std::vector<std::string> texts(const Project& project) {
    std::vector<std::string> contents;
    for (const Entity& entity : project.entities.values())
        if (const TextEntity* text = entity.text()) contents.push_back(text->content);
    return contents;
}

TEST(Generator, TheSameRequestGivesTheSameProject) {
    const GeneratedProject first = generated(valid_request());
    const GeneratedProject second = generated(valid_request());
    EXPECT_EQ(first.primary_project, second.primary_project);
    EXPECT_EQ(first.scene, second.scene);
    EXPECT_EQ(first.diagnostics, second.diagnostics);
}

TEST(Generator, TheProjectIdFollowsTheRequestIdAndTheDesignThePromptAndSeed) {
    GenerationRequest other = valid_request();
    other.request_id = "local-7-6";
    const GeneratedProject first = generated(valid_request());
    const GeneratedProject second = generated(other);
    EXPECT_EQ(first.primary_project, generated_project_id("local-7-5"));
    EXPECT_EQ(second.primary_project, generated_project_id("local-7-6"));
    EXPECT_NE(first.primary_project, second.primary_project);
    EXPECT_EQ(entity_names(primary(first)), entity_names(primary(second)));
    EXPECT_EQ(texts(primary(first)), texts(primary(second)));
    EXPECT_EQ(primary(first).background_color, primary(second).background_color);
    EXPECT_NE(primary(first).entities.keys().front(), primary(second).entities.keys().front())
        << "another request gives other layer ids";
}

TEST(Generator, SpacingAndCaseOfThePromptDoNotChangeTheDesign) {
    GenerationRequest request = valid_request();
    request.prompt = "  midnight JAZZ at the harbour.\tDoors open at nine, dress code optional ";
    const DesignPlan loose = plan_design(request), plain = plan_design(valid_request());
    EXPECT_EQ(loose.palette.name, plain.palette.name);
    EXPECT_EQ(loose.layout, plain.layout);
    EXPECT_EQ(loose.motion.name, plain.motion.name);
}

TEST(Generator, SeedsReachEveryLayoutAndMotion) {
    std::set<Layout> layouts;
    std::set<std::string_view> motions, palettes;
    GenerationRequest request = valid_request();
    request.prompt = "Grand opening";
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        request.seed = seed;
        const DesignPlan plan = plan_design(request);
        layouts.insert(plan.layout);
        motions.insert(plan.motion.name);
        palettes.insert(plan.palette.name);
    }
    EXPECT_EQ(layouts.size(), layout_words.size());
    EXPECT_EQ(motions.size(), generation_motion_styles().size());
    EXPECT_EQ(palettes.size(), generation_palettes().size()) << "a prompt of no mood may take any palette";
}

TEST(Generator, WordsOfAMoodChooseAmongItsPalettes) {
    GenerationRequest request = valid_request();
    request.prompt = "A luxury gold gala";
    for (std::uint64_t seed = 0; seed < 16; ++seed) {
        request.seed = seed;
        EXPECT_EQ(plan_design(request).palette.mood, Mood::Luxe);
    }
}

TEST(Generator, ThePromptsWordsBecomeTheTexts) {
    struct Split {
        std::string_view prompt, headline, subline;
    };
    const std::array splits{
        Split{"Midnight jazz at the harbour. Doors open at nine", "Midnight jazz at the harbour", "Doors open at nine"},
        Split{"fresh sourdough, baked every morning", "Fresh sourdough", "Baked every morning"},
        Split{"An elegant evening gala for the new wine collection", "An elegant evening gala",
              "For the new wine collection"},
        Split{"Welcome", "Welcome", ""},
        Split{"one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
              "seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three",
              "One two three four five six",
              "Seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen "
              "twenty twenty-one twenty-two…"},
    };
    for (const Split& split : splits) {
        const PlanTexts made = texts_from_prompt(split.prompt, "Blue note");
        EXPECT_EQ(made.headline, split.headline) << split.prompt;
        EXPECT_EQ(made.subline, split.subline) << split.prompt;
        EXPECT_EQ(made.eyebrow, "BLUE NOTE");
    }
    EXPECT_EQ(texts_from_prompt("Welcome to the team, everyone", "Welcome to  the team").eyebrow, "")
        << "a name that is the headline is not said twice";
}

struct Output {
    std::uint32_t width, height;
    double seconds;
};

// The canvas, the timeline and every clip are as asked, and every text sits whole in its box and on the canvas, as
// the program's own layout sets it.
void expect_fit(const GenerationRequest& request, const Project& project) {
    const std::string what = fmt::format("{} x {}, {} s", request.width, request.height, request.duration_seconds);
    const auto width = static_cast<float>(request.width), height = static_cast<float>(request.height);
    EXPECT_EQ(project.frame, (Frame{{0, 0}, {width, height}})) << what;
    EXPECT_EQ(project.timeline->settings.duration_seconds, request.duration_seconds) << what;
    EXPECT_EQ(project.timeline->settings.frames_per_second, request.frames_per_second) << what;
    ASSERT_FALSE(project.timeline->clips.empty()) << what;
    for (const AnimationClip& clip : project.timeline->clips.values()) {
        EXPECT_GE(clip.start_seconds, 0) << what << ": " << clip.name;
        EXPECT_LE(clip.start_seconds + clip.duration_seconds, request.duration_seconds + 1e-9)
            << what << ": " << clip.name;
    }
    auto context = text_layout::new_text_layout_context();
    for (const Entity& entity : project.entities.values()) {
        const TextEntity* text = entity.text();
        if (!text) continue;
        const Position at = entity.transform.position;
        const Size box = text->display_size;
        EXPECT_TRUE(at.x >= -0.5f && at.y >= -0.5f && at.x + box.width <= width + 0.5f &&
                    at.y + box.height <= height + 0.5f)
            << what << ": " << entity.name << " leaves the canvas";
        const auto layout = text_layout::layout_text(context, text->content, text_layout::layout_request(*text));
        EXPECT_LE(layout->width, box.width + 0.5f) << what << ": " << entity.name;
        EXPECT_LE(layout->height, box.height + 0.5f) << what << ": " << entity.name;
    }
}

TEST(Generator, TheProjectFitsTheSizeAndLengthAsked) {
    const std::array outputs{Output{1920, 1080, 6}, Output{1080, 1080, 0.05}, Output{1080, 1920, 300},
                             Output{64, 64, 2},     Output{8192, 120, 12},    Output{120, 8192, 1},
                             Output{1, 1, 0.05},    Output{3840, 2160, 45}};
    for (const Output& output : outputs)
        for (std::uint64_t seed = 0; seed < 10; ++seed) {
            GenerationRequest request = valid_request();
            request.width = output.width;
            request.height = output.height;
            request.duration_seconds = output.seconds;
            request.frames_per_second = seed % 2 ? 24 : 60;
            request.seed = seed;
            const GeneratedProject made = generated(request);
            expect_fit(request, primary(made));
        }
}

TEST(Generator, ALargeCanvasGivesTheHeadlineRoomToRead) {
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        GenerationRequest request = valid_request();
        request.seed = seed;
        const GeneratedProject made = generated(request);
        const Entity* headline = entity_named(primary(made), "Headline");
        ASSERT_NE(headline, nullptr) << seed;
        EXPECT_EQ(utf8::to_lower(headline->text()->content), "midnight jazz at the harbour")
            << "some set it in capitals";
        EXPECT_GE(headline->text()->style.font_size, 60) << seed;
    }
}

TEST(Generator, ReportsFourStagesInOrder) {
    std::vector<GenerationProgress> reports;
    ASSERT_TRUE(generate_project(valid_request(), CancelFlag{}, [&](const auto& p) { reports.push_back(p); }));
    using enum GenerationStage;
    EXPECT_THAT(reports, ElementsAre(GenerationProgress{Validate, 0, 4}, GenerationProgress{Plan, 1, 4},
                                     GenerationProgress{Generate, 2, 4}, GenerationProgress{Finalize, 3, 4},
                                     GenerationProgress{Finalize, 4, 4}));
}

TEST(Generator, StopsAtTheNextStageOnceCancelled) {
    for (const GenerationStage stage :
         {GenerationStage::Validate, GenerationStage::Plan, GenerationStage::Generate, GenerationStage::Finalize}) {
        const CancelFlag cancel;
        std::vector<GenerationStage> seen;
        const auto result = generate_project(valid_request(), cancel, [&](const GenerationProgress& progress) {
            seen.push_back(progress.stage);
            if (progress.stage == stage) cancel.cancel();
        });
        ASSERT_FALSE(result);
        EXPECT_TRUE(std::holds_alternative<GenerationCancelled>(result.error()));
        EXPECT_EQ(describe(result.error()), "Generation cancelled");
        EXPECT_EQ(seen.back(), stage) << "nothing is reported after the cancellation";
    }
}

TEST(Generator, CanBeCancelledFromAnotherThread) {
    const CancelFlag cancel;
    std::atomic<bool> planned = false, cancelled = false;
    std::jthread canceller([&] {
        while (!planned) std::this_thread::yield();
        cancel.cancel();
        cancelled = true;
    });
    const auto result = generate_project(valid_request(), cancel, [&](const GenerationProgress& progress) {
        if (progress.stage != GenerationStage::Plan) return;
        planned = true;
        while (!cancelled) std::this_thread::yield();
    });
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<GenerationCancelled>(result.error()));
}

TEST(Generator, TheCheckOfTheResultFindsWhatIsWrong) {
    const GenerationRequest request = valid_request();
    const GeneratedProject made = generated(request);
    EXPECT_THAT(check_generated_scene(request, made.scene, made.primary_project), IsEmpty());
    EXPECT_THAT(check_generated_scene(request, made.scene, generated_project_id("other")),
                ElementsAre("the scene does not hold its primary project"));

    const auto broken = [&](const std::function<void(Project&)>& change) {
        Scene scene = made.scene;
        change(*scene.projects.find(made.primary_project));
        return check_generated_scene(request, scene, made.primary_project);
    };
    EXPECT_THAT(broken([](Project& p) { p.frame.max.x = 1000; }),
                Contains(HasSubstr("the canvas is 1000 x 1080, not 1920 x 1080")));
    EXPECT_THAT(broken([](Project& p) { p.timeline.edit().settings.duration_seconds = 5; }),
                ElementsAre(HasSubstr("the timeline lasts 5 s")));
    EXPECT_THAT(broken([](Project& p) { p.timeline.edit().clips.values().front().start_seconds = 5.9; }),
                ElementsAre(HasSubstr("runs past the end of the timeline")));
    EXPECT_THAT(broken([](Project& p) {
                    for (Entity& entity : p.entities.values())
                        if (entity.name == "Headline") entity.text()->display_size.width *= 0.5f;
                }),
                ElementsAre("text 'Headline' overflows its box"));
    EXPECT_THAT(broken([](Project& p) {
                    for (Entity& entity : p.entities.values())
                        if (entity.name == "Subline") entity.transform.position.x = 1800;
                }),
                ElementsAre("text 'Subline' leaves the canvas"));
    EXPECT_THAT(broken([](Project& p) { p.entities.values().front().transform.rotation = std::nanf(""); }),
                ElementsAre("the scene holds a number that is not finite"));
}

TEST(Generator, BrandConstraintsShapeTheProject) {
    GenerationRequest request = valid_request();
    const Color brand{0.9f, 0.1f, 0.5f, 1};
    request.references = {reference_picture()};
    request.brand_kit = {.colors = {{"Primary", brand}},
                         .logo_reference = request.references[0].id,
                         .safe_area = SafeArea{1920, 1080, 300, 200, 300, 200}};
    request.constraints = {UseBrandColors{}, ShowBrandLogo{}, KeepInSafeArea{}, UseMotionPreset{"spin_in"}};
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        request.seed = seed;
        const GeneratedProject made = generated(request);
        const Project& project = primary(made);
        const DesignPlan plan = plan_design(request);
        EXPECT_EQ(plan.palette.accent, brand);
        EXPECT_EQ(plan.motion.supporting, editor_core::AnimationPreset::SpinIn);

        const Entity* logo = entity_named(project, "Logo");
        ASSERT_NE(logo, nullptr) << seed;
        EXPECT_EQ(logo->image()->bytes, request.references[0].bytes);
        bool spins = false;
        for (const AnimationClip& clip : project.timeline->clips.values()) spins = spins || clip.name == "Spin in";
        EXPECT_TRUE(spins) << seed;
        for (const Entity& entity : project.entities.values()) {
            const Size size = entity.text()    ? entity.text()->display_size
                              : entity.image() ? entity.image()->display_size
                                               : Size{};
            if (size.width == 0) continue;
            const Position at = entity.transform.position;
            EXPECT_TRUE(at.x >= 299.5f && at.y >= 199.5f && at.x + size.width <= 1620.5f &&
                        at.y + size.height <= 880.5f)
                << seed << ": " << entity.name << " leaves the safe area";
            if (entity.text()) {
                EXPECT_GE(at.y, logo->transform.position.y + logo->image()->display_size.height)
                    << seed << ": " << entity.name << " runs under the logo";
            }
        }
    }
}

} // namespace
} // namespace corvane::ai
