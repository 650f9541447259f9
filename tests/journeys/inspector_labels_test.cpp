#include "journey.hpp"

#include <gmock/gmock.h>

// The inspector's labels, read in every language of the program as they are drawn.
namespace corvane::journeys {
namespace {

using ::testing::IsEmpty;

constexpr std::string_view ellipsis = "\xe2\x80\xa6";

/// The labels and captions of the inspector that are drawn cut short, with what is drawn of them.
std::vector<std::string> cut_labels(const Journey& journey, std::string_view title) {
    const ui::AccessibilityNode* heading = nullptr;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.role == ui::AccessibilityRole::Label && node.label == title) heading = &node;
    if (!heading) {
        ADD_FAILURE() << "no inspector titled " << title;
        return {};
    }
    std::vector<std::string> cut;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
        const bool in_inspector = node.bounds.x0 >= heading->bounds.x0 && node.bounds.x1 <= heading->bounds.x1 &&
                                  node.bounds.y0 > heading->bounds.y1;
        // A group holds its controls' texts too, but has no name of its own to tell.
        if (!in_inspector || node.label.empty()) continue;
        for (const std::string& drawn : journey.texts_in(node))
            if (drawn.ends_with(ellipsis) && !node.label.ends_with(ellipsis))
                cut.push_back(fmt::format("'{}' drawn as '{}'", node.label, drawn));
    }
    return cut;
}

/// The name the add menu gives a new text or rectangle in `language`.
std::string_view new_layer_name(editor_core::Language language, std::string_view kind) {
    const bool text = kind == "text";
    switch (language) {
    case editor_core::Language::Spanish: return text ? "Texto" : "Rectángulo";
    case editor_core::Language::French: return text ? "Texte" : "Rectangle";
    case editor_core::Language::German: return text ? "Text" : "Rechteck";
    case editor_core::Language::English: break;
    }
    return text ? "Text" : "Rectangle";
}

/// In a new project of a window `width` wide in `language`, a text and then a rectangle, each added and chosen in the
/// layers panel for `check` to look at.
template <class Check>
void for_each_new_layer(editor_core::Language language, float width, Check check) {
    Journey journey;
    journey.viewport = {width, 2400};
    journey.app.editor.settings.language = language;
    journey.frame();
    journey.click("hub.new_document");
    journey.click("new_project.create");
    for (const std::string_view kind : {"text", "rectangle"}) {
        journey.add_primitive(kind);
        journey.click_label(new_layer_name(language, kind));
        check(journey, kind);
    }
}

// The rows of a text, a shape with a gradient and their effects, whose labels in Spanish and French ran past the label
// column, and the choices beside a short label, which the column widened for a longer label of the panel left too
// little room.
TEST(InspectorLabels, ShowWholeInEveryLanguage) {
    const struct {
        editor_core::Language language;
        std::string_view inspector, drop_shadow;
    } languages[] = {
        {editor_core::Language::English, "Inspector", "Drop Shadow"},
        {editor_core::Language::Spanish, "Inspector", "Sombra paralela"},
        {editor_core::Language::French, "Inspecteur", "Ombre portée"},
        {editor_core::Language::German, "Inspektor", "Schlagschatten"},
    };
    for (const auto& [language, inspector, drop_shadow] : languages) {
        for (const float width : {960.0f, 1600.0f, 1920.0f}) {
            for_each_new_layer(language, width, [&](Journey& journey, std::string_view kind) {
                journey.click_label(drop_shadow);
                // A gradient's buttons for its stops, which shared a line cut in German at the narrower windows.
                if (kind == "rectangle") journey.click_label("Radial");
                EXPECT_THAT(cut_labels(journey, inspector), IsEmpty())
                    << kind << " " << static_cast<int>(language) << " at " << width;
            });
        }
    }
}

// At the narrowest window a slider beside a label column widened for a long label kept no more than its knob.
TEST(InspectorLabels, EverySliderKeepsATrackToDragAlong) {
    constexpr float least_track = 48;
    for (const editor_core::Language language :
         {editor_core::Language::English, editor_core::Language::Spanish, editor_core::Language::German}) {
        for (const float width : {960.0f, 1920.0f}) {
            for_each_new_layer(language, width, [&](Journey& journey, std::string_view kind) {
                int sliders = 0;
                for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
                    if (node.role != ui::AccessibilityRole::Slider) continue;
                    ++sliders;
                    EXPECT_GE(node.bounds.x1 - node.bounds.x0, least_track)
                        << node.label << " of a " << kind << " in " << static_cast<int>(language) << " at " << width;
                }
                EXPECT_GT(sliders, 0) << kind;
            });
        }
    }
}

} // namespace
} // namespace corvane::journeys
