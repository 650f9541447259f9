#include "view_fixture.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_script {
namespace {

using testing::HasSubstr;

class ScriptStyles : public ViewScripts {
protected:
    Result<ScriptStyle> decode(std::string_view table) {
        return lua.protect([&] { return decode_style(lua.run("return " + std::string(table))); });
    }

    /// "ok" or the first message of decoding and checking.
    std::string error_of(std::string_view table) {
        const auto style = decode(table);
        if (!style) return style.error();
        const auto checked = validate_style(*style);
        return checked ? "ok" : checked.error();
    }

    ScriptStyle decoded(std::string_view table) {
        auto style = decode(table);
        if (!style) ADD_FAILURE() << table << ": " << style.error();
        return style.value_or(ScriptStyle{});
    }
};

TEST_F(ScriptStyles, ReadPaddingAsOneNumberOrAsEdges) {
    const auto padding = [&](std::string_view value) {
        return decoded("{ padding = " + std::string(value) + " }").padding.value_or(ui::Insets{-1, -1, -1, -1});
    };
    EXPECT_EQ(padding("4"), (ui::Insets{4, 4, 4, 4}));
    EXPECT_EQ(padding("{ x = 12, y = 0 }"), (ui::Insets{.top = 0, .right = 12, .bottom = 0, .left = 12}));
    EXPECT_EQ(padding("{ x = 2, horizontal = 9, left = 5 }"),
              (ui::Insets{.top = 0, .right = 2, .bottom = 0, .left = 5}));
    EXPECT_EQ(padding("{ vertical = 3, bottom = 1 }"), (ui::Insets{.top = 3, .right = 0, .bottom = 1, .left = 0}));
    EXPECT_EQ(padding("{}"), (ui::Insets{0, 0, 0, 0}));
    EXPECT_FALSE(decoded("{}").padding);
    EXPECT_EQ(error_of("{ padding = '4' }"), "style.padding must be a number or an edge table");
    EXPECT_EQ(error_of("{ padding = true }"), "style.padding must be a number or an edge table");
}

TEST_F(ScriptStyles, DecodeWordsAndTablesWithTheirDefaults) {
    EXPECT_EQ(decoded("{ justify = 'between' }").justify, decoded("{ justify = 'space_between' }").justify);
    EXPECT_EQ(decoded("{ absolute = { x = 3, offset_x = 9, offset_y = -2 } }").absolute,
              (ui::AbsolutePlacement{ui::Edge::Start, ui::Edge::Start, 3, -2}));
    EXPECT_EQ(decoded("{ absolute = {} }").absolute, ui::AbsolutePlacement{});
    EXPECT_EQ(decoded("{ background = { r = 1, g = 0.5, b = 0 } }").background, (ui::Rgba{1, 0.5f, 0, 1}));
    EXPECT_EQ(decoded("{ corner_radii = { top_right = 4 } }").corner_radii,
              (ui::CornerRadii{.top_left = 0, .top_right = 4, .bottom_right = 0, .bottom_left = 0}));

    const ScriptStyle full =
        decoded("{ layout = 'overlay', align = 'stretch', cursor = 'resize_nesw', role = 'spacer',"
                " clip = true, disabled = true, notice = true, tooltip = 'Tip', frame = { max_height = 8 },"
                " flex = { basis = 0 }, shadow = { blur = 4, color = { r = 0, g = 0, b = 0 } } }");
    EXPECT_EQ(full.layout, StyleLayout::Overlay);
    EXPECT_EQ(full.align, ui::Align::Stretch);
    EXPECT_EQ(full.cursor, ui::CursorIcon::ResizeNesw);
    EXPECT_EQ(full.role, StyleRole::Spacer);
    EXPECT_TRUE(full.clip && full.disabled);
    EXPECT_EQ(full.notice, 0u);
    EXPECT_EQ(decoded("{ notice = 7 }").notice, 7u);
    EXPECT_FALSE(decoded("{ notice = false }").notice);
    EXPECT_EQ(full.tooltip, "Tip");
    EXPECT_EQ(full.frame.max_height, 8);
    EXPECT_FALSE(full.frame.max_width);
    EXPECT_EQ(full.flex.basis, 0);
    EXPECT_EQ(full.shadow, (ui::Shadow{.color{0, 0, 0, 1}, .offset_x = 0, .offset_y = 0, .blur = 4, .spread = 0}));

    const ScriptStyle empty = decoded("nil");
    EXPECT_FALSE(empty.layout || empty.gap || empty.tooltip || empty.clip || empty.disabled || empty.notice);
}

struct StyleCase {
    const char* style;
    const char* outcome;
};

TEST_F(ScriptStyles, CheckValuesInTheirOrder) {
    for (const auto& [style, outcome] : {
             StyleCase{"{ layout = 'Horizontal' }", "unknown UI layout 'Horizontal'"},
             {"{ align = 'middle' }", "unknown UI alignment 'middle'"},
             {"{ justify = 'around' }", "unknown UI justification 'around'"},
             {"{ absolute = { vertical = 'stretch' } }", "unknown UI absolute alignment 'stretch'"},
             {"{ cursor = 'pointer' }", "unknown UI cursor icon 'pointer'"},
             {"{ role = 'card' }", "unknown UI style role 'card'"},
             {"{ gap = -0.0, flex = { basis = 0 }, opacity = 1 }", "ok"},
             {"{ gap = -1 }", "gap must be finite and non-negative"},
             {"{ gap = -1, frame = { width = -1 } }", "gap must be finite and non-negative"},
             {"{ frame = { max_height = 0/0 } }", "frame.max_height must be finite and non-negative"},
             {"{ flex = { shrink = -1 } }", "flex.shrink must be finite and non-negative"},
             {"{ corner_radius = 1/0 }", "corner_radius must be finite and non-negative"},
             {"{ border = { width = -1, color = grey } }", "border.width must be finite and non-negative"},
             {"{ shadow = { blur = -1, color = grey } }", "shadow.blur must be finite and non-negative"},
             {"{ corner_radii = { bottom_left = -2 } }", "corner_radii.bottom_left must be finite and non-negative"},
             {"{ padding = { left = -1 } }", "padding.left must be finite and non-negative"},
             {"{ padding = { x = -1 }, corner_radii = { top_left = -1 } }",
              "corner_radii.top_left must be finite and non-negative"},
             {"{ absolute = { x = -40, y = -3 } }", "ok"},
             {"{ absolute = { offset_x = 1/0 } }", "absolute.offset_x must be finite"},
             {"{ absolute = { y = 0/0 } }", "absolute.offset_y must be finite"},
             {"{ frame = { min_width = 200 } }", "ok"},
             {"{ frame = { min_width = 200, max_width = 100 } }", "frame minimum must not exceed its maximum"},
             {"{ frame = { min_height = 2, max_height = 1 }, opacity = 3 }",
              "frame minimum must not exceed its maximum"},
             {"{ opacity = 1.5 }", "opacity must be finite and between zero and one"},
             {"{ opacity = 0/0 }", "opacity must be finite and between zero and one"},
             {"{ background = { r = 1, g = 1, b = 1, a = 1.5 } }",
              "background components must be finite and between zero and one"},
             {"{ background = { r = -0.0, g = 0, b = 0 } }", "ok"},
             {"{ foreground = { r = -0.1, g = 0, b = 0 } }",
              "foreground components must be finite and between zero and one"},
             {"{ border = { width = 1, color = { r = 0, g = 2, b = 0 } } }",
              "border.color components must be finite and between zero and one"},
             {"{ shadow = { x = -4, y = -4, blur = 2, color = grey } }", "ok"},
             {"{ shadow = { x = 1/0, blur = 2, color = { r = 2, g = 0, b = 0 } } }", "shadow.offset_x must be finite"},
             {"{ shadow = { spread = -1/0, blur = 2, color = grey } }", "shadow.spread must be finite"},
             {"{ shadow = { blur = 2, color = { r = 2, g = 0, b = 0 } } }",
              "shadow.color components must be finite and between zero and one"},
         }) {
        EXPECT_EQ(error_of(style), outcome) << style;
    }
}

TEST_F(ScriptStyles, ReportTheBindingsErrorForAMissingOrMistypedValue) {
    EXPECT_THAT(error_of("{ shadow = { color = grey } }"), HasSubstr("'blur'"));
    EXPECT_THAT(error_of("{ border = { width = 1 } }"), HasSubstr("'color'"));
    EXPECT_THAT(error_of("{ background = { r = 1, g = 1 } }"), HasSubstr("'b'"));
    EXPECT_THAT(error_of("{ gap = 'wide' }"), HasSubstr("'gap'"));
    EXPECT_THAT(error_of("{ frame = 100 }"), HasSubstr("'frame'"));
    EXPECT_EQ(error_of("{ gap = '4' }"), "ok");
}

} // namespace
} // namespace corvane::ui_script
