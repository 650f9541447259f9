#include "corvane_editor/handlers/entity_properties.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::SizeIs;

class EntityProperties : public EditorTest {
protected:
    EntityProperties() {
        project_id = add_project();
        text_id = app.environment.ids.next<EntityID>();
        apply_history_command(
            app, history::Apply{EditProject{project_id, AddEntity{text_id, new_text_entity({.content = "Hello"})}}});
        select(text_id);
    }

    void select(EntityID entity) { app.selection = {editor_core::LayerItem{project_id, entity}}; }
    const TextEntity& text() { return *project(project_id).entities.at(text_id).text(); }
    std::string project_ref() const { return intent::reference_string(project_id); }
    std::string text_ref() const { return intent::reference_string(text_id); }

    ProjectID project_id;
    EntityID text_id;
};

TEST_F(EntityProperties, AutoWidthKeepsTheContentOnOneLine) {
    EXPECT_EQ(single_line("a\r\nb\rc\nd"), "a b c d");
    frame({intent::SetTextSizingMode{project_ref(), text_ref(), TextSizing::AutoHeight},
           intent::SetTextContent{project_ref(), text_ref(), "a\r\nb\rc\nd"}});
    EXPECT_EQ(text().content, "a\r\nb\rc\nd");
    frame({intent::SetTextSizingMode{project_ref(), text_ref(), TextSizing::AutoWidth}});
    EXPECT_EQ(text().content, "a b c d") << "switching the sizing turns the breaks into spaces in the same step";
    EXPECT_GE(text().display_size.width, 1);
    EXPECT_LE(text().display_size.width, max_text_box_side);
}

TEST_F(EntityProperties, BoxesFollowTheirTextByTheSizing) {
    frame({intent::SetTextContent{project_ref(), text_ref(), "A much longer line of text than before"}});
    EXPECT_EQ(text().display_size, (Size{200, 80})) << "a fixed box keeps its size";
    frame({intent::SetTextFitContent{project_ref(), text_ref(), true}});
    const Size fitted = text().display_size;
    EXPECT_EQ(text().sizing, TextSizing::FitContent);
    EXPECT_GT(fitted.width, 200);
    EXPECT_EQ(fitted.width, std::ceil(fitted.width));
    EXPECT_GE(fitted.height, text().style.line_height);
    EXPECT_TRUE(commands_of({intent::SetTextBoxSize{project_ref(), text_ref(), 50, 50}}).empty())
        << "a box that fits its content is not sized by hand";
    frame({intent::SetTextTypography{project_ref(), text_ref(), 32, 38}});
    EXPECT_GT(text().display_size.width, fitted.width);
    frame({intent::SetTextFitContent{project_ref(), text_ref(), false}});
    EXPECT_EQ(text().sizing, TextSizing::Fixed);
    EXPECT_TRUE(commands_of({intent::SetTextFitContent{project_ref(), text_ref(), false}}).empty());
    frame({intent::SetTextSizingMode{project_ref(), text_ref(), TextSizing::AutoHeight},
           intent::SetTextFitContent{project_ref(), text_ref(), false}});
    EXPECT_EQ(text().sizing, TextSizing::Fixed) << "turning fitting off fixes any sizing";
}

TEST_F(EntityProperties, ValuesOutOfRangeAreDropped) {
    const std::string p = project_ref(), t = text_ref();
    EXPECT_THAT(commands_of({intent::SetTextTypography{p, t, 1400, 1680}}), SizeIs(1));
    const std::vector<intent::Intent> refused = {
        intent::SetTextTypography{p, t, 0, 20},
        intent::SetTextTypography{p, t, 20, NAN},
        intent::SetTextColor{p, t, {0, 0, NAN, 1}},
        intent::SetTextOpacity{p, t, -0.1f},
        intent::SetTextBoxSize{p, t, 0.5f, 10},
        intent::SetTextContent{p, t, std::string(max_text_content_bytes + 1, 'x')},
        intent::SetTextStyleProperties{p, t, "   ", 400, FontStyle::Normal, 16, 19, 0, TextAlignment::Start},
        intent::SetTextStyleProperties{p, t, "Roboto", 0, FontStyle::Normal, 16, 19, 0, TextAlignment::Start},
        intent::SetEntityTransformProperties{p, t, 0, 0, INFINITY, 1},
        intent::SetEntityTransformProperties{p, t, NAN, 0, 0, 1},
        intent::SetEntityTransformProperties{p, t, 0, 0, 1e41, 1},
        intent::SetEntityTransformProperties{p, t, 0, 0, 0, 1.5f},
        intent::SetTextColor{p, intent::reference_string(EntityID{{5, 5}}), {0, 0, 1, 1}},
    };
    for (const intent::Intent& intent : refused) EXPECT_TRUE(commands_of({intent}).empty()) << intent_name(intent);
}

TEST_F(EntityProperties, OnlyThePrimaryEntityIsEdited) {
    const EntityID other = add_rectangle(project_id);
    app.selection = {editor_core::LayerItem{project_id, text_id}, editor_core::LayerItem{project_id, other}};
    EXPECT_TRUE(commands_of({intent::SetTextColor{project_ref(), text_ref(), {1, 0, 0, 1}}}).empty());
    select(other);
    EXPECT_TRUE(
        commands_of({intent::SetTextColor{project_ref(), intent::reference_string(other), {1, 0, 0, 1}}}).empty())
        << "a rectangle has no text";
}

TEST_F(EntityProperties, ASliderDragIsOneStepAndBuildsOnEarlierIntents) {
    const std::string p = project_ref(), t = text_ref();
    frame({intent::SetTextColor{p, t, {1, 0, 0, 1}}, intent::SetTextOpacity{p, t, 0.5f}});
    EXPECT_EQ(text().style.fill, (Color{1, 0, 0, 1})) << "the opacity keeps the colour set in the same frame";
    EXPECT_EQ(text().style.opacity, 0.5f);
    frame({intent::SetTextOpacity{p, t, 0.4f}});
    frame({intent::SetTextOpacity{p, t, 0.3f}, intent::CommitEdit{}});
    EXPECT_EQ(text().style.opacity, 0.3f);
    EXPECT_TRUE(commands_of({intent::SetTextColor{p, t, {1, 0, 0, 1}}}).empty()) << "an unchanged value";
    EXPECT_THAT(app.document.history.undo, SizeIs(1)) << "every edit of the text's record joins the drag";
    frame({intent::Undo{}});
    EXPECT_EQ(text().style.opacity, 1);
    EXPECT_EQ(text().style.fill, opaque_black);
}

TEST_F(EntityProperties, TransformsTakeDegreesAndKeepTheScale) {
    Transform scaled;
    scaled.scale_x = 2;
    apply_history_command(app, history::Apply{EditProject{project_id, SetEntityTransform{text_id, scaled}}});
    frame({intent::SetEntityTransformProperties{project_ref(), text_ref(), 10, -20, 90, 0.5f}});
    const Transform& transform = project(project_id).entities.at(text_id).transform;
    EXPECT_EQ(transform.position, (Position{10, -20}));
    EXPECT_FLOAT_EQ(transform.rotation, std::numbers::pi_v<float> / 2);
    EXPECT_EQ(transform.scale_x, 2);
    EXPECT_EQ(transform.opacity, 0.5f);
    EXPECT_TRUE(
        commands_of({intent::SetEntityTransformProperties{project_ref(), text_ref(), 10, -20, 90, 0.5f}}).empty());
    EXPECT_THAT(commands_of({intent::SetEntityTransformProperties{project_ref(), text_ref(), 0, 0, -36000, 1}}),
                SizeIs(1));
}

TEST_F(EntityProperties, AWholeStyleIsCheckedAndStroked) {
    frame({intent::SetTextStyleProperties{project_ref(),
                                          text_ref(),
                                          "Roboto",
                                          700,
                                          FontStyle::Italic,
                                          20,
                                          24,
                                          1,
                                          TextAlignment::Center,
                                          {0, 0, 1, 1},
                                          true,
                                          {1, 0, 0, 1},
                                          2,
                                          0.8f}});
    const TextStyle& style = text().style;
    EXPECT_EQ(style.font_weight, 700);
    EXPECT_EQ(style.alignment, TextAlignment::Center);
    ASSERT_TRUE(style.stroke);
    EXPECT_EQ(*style.stroke, (WireStroke{.color = {1, 0, 0, 1}, .width = 2}));
}

} // namespace
} // namespace corvane::editor::test
