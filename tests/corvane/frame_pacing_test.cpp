#include "corvane/events/app_events.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/frame_rendering.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_window/clipboard.hpp"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "corvane_base/environment.hpp"
#include "shell_fixture.hpp"
#include <thread>

namespace corvane::shell {
namespace {

/// The real window with a document open, run for a while.
class RunningWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = window::EventLoop::create(product_name);
        ASSERT_TRUE(created) << created.error() << "; run under scripts/with-display";
        loop = std::move(*created);
        const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
        app = build_app_state(loop->poster(), document, test::folders_in(home));
        ASSERT_TRUE(handle_resumed(app, *loop));
        run_for(std::chrono::milliseconds(500));
    }

    /// Runs until the worker has drawn the 3D parts of every tile.
    void run_until_tiles_are_drawn() {
        const auto in_flight = [&] {
            return std::ranges::any_of(app.window->viewport_renderer->tiles,
                                       [](const auto& entry) { return entry.second.in_flight.has_value(); });
        };
        for (int attempt = 0; attempt < 300 && in_flight(); ++attempt) run_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(in_flight());
        run_for(std::chrono::milliseconds(300));
    }

    /// Runs the loop; `each_turn` runs as the loop is about to wait.
    void run_for(Clock::duration duration, const std::function<void()>& each_turn = {}) {
        const Instant end = Clock::now() + duration;
        loop->run([&](const window::Event& event) {
            handle_app_event(app, event, *loop);
            if (!std::holds_alternative<window::AboutToWait>(event)) return;
            if (Clock::now() >= end) return loop->exit();
            if (each_turn) each_turn();
            loop->wake_at(std::min(app.next_redraw, end));
        });
    }

    corvane::test::ScratchFolder home;
    std::unique_ptr<window::EventLoop> loop;
    App app;
};

using FramePacing = RunningWindow;
using Presentation = RunningWindow;
using InputEvents = RunningWindow;

TEST_F(FramePacing, AnIdleWindowUpdatesFourTimesASecondAndDrawsNothingAgain) {
    run_until_tiles_are_drawn();
    const WindowState& window = *app.window;
    const std::uint64_t rendered = window.frames_rendered;
    const std::uint64_t presented = window.frames_presented;
    EXPECT_GE(presented, 1);
    run_for(std::chrono::seconds(1));
    EXPECT_GE(window.frames_rendered - rendered, 3);
    EXPECT_LE(window.frames_rendered - rendered, 6);
    EXPECT_EQ(window.frames_presented, presented);
}

TEST_F(FramePacing, FramesAskedForAtEveryTurnComeAtTheDisplayRate) {
    const WindowState& window = *app.window;
    const std::uint64_t rendered = window.frames_rendered;
    const Instant start = Clock::now();
    run_for(std::chrono::seconds(1), [&] { request_frame(app); });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = static_cast<double>(window.frames_rendered - rendered) / seconds;
    EXPECT_GE(rate, 30);
    EXPECT_LE(rate, 62);
}

TEST_F(FramePacing, InputIsDrawnAtOnce) {
    const WindowState& window = *app.window;
    const std::uint64_t presented = window.frames_presented;
    // A focused control is drawn with a ring.
    queue_input_event(app, ui::input::Key{{ui::KeyKind::Tab, {}}, {}, ui::PressState::Pressed});
    run_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(app.ui_interaction.focus);
    EXPECT_GT(window.frames_presented, presented);
}

/// The screen's pixel at a point of the window, once it has the colour that `wanted` accepts.
QColor await_pixel(const WindowState& window, ui::UiVec2 at, const std::function<bool(QColor)>& wanted) {
    QColor color;
    for (int attempt = 0; attempt < 200; ++attempt) {
        color =
            QGuiApplication::primaryScreen()
                ->grabWindow(window.window->native().xcb_window, static_cast<int>(at.x), static_cast<int>(at.y), 1, 1)
                .toImage()
                .pixelColor(0, 0);
        if (wanted(color)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return color;
}

TEST_F(Presentation, CanvasTilesAndTheBlurredBackdropReachTheScreen) {
    WindowState& window = *app.window;
    const ui::UiVec2 viewport{static_cast<float>(window.surface_size.width),
                              static_cast<float>(window.surface_size.height)};
    std::uint64_t content_key = 1;
    document::Color card = {1, 1, 1, 1};
    const auto frame = [&] {
        EditorFrameOutput output;
        CanvasView view;
        view.project = document::new_project("white card", {{0, 0}, {400, 200}});
        view.project.background_color = card;
        view.project_id = document::ProjectID{Uuid{1, 2}};
        view.rect = {100, 100, 500, 300};
        view.clip = view.rect;
        view.content_key = content_key;
        output.canvas_views.push_back(std::move(view));
        // Half over the card and half over the black around it.
        output.blur_regions.push_back({{400, 150, 600, 250}, 24, 8});
        return output;
    };
    bool pending = true;
    for (int attempt = 0; attempt < 20 && pending; ++attempt) {
        auto rendered = render_frame(window, frame(), false, viewport, 1);
        ASSERT_TRUE(rendered) << rendered.error();
        pending = *rendered;
    }
    EXPECT_FALSE(pending);
    EXPECT_EQ(await_pixel(window, {300, 200}, [](QColor c) { return c == Qt::white; }), QColor(Qt::white));
    EXPECT_EQ(await_pixel(window, {50, 50}, [](QColor c) { return c == Qt::black; }), QColor(Qt::black));
    // The backdrop is the card blurred into the black beside it: grey just past the card's edge, and lighter on it.
    const QColor outside = await_pixel(window, {505, 200}, [](QColor c) { return c.red() > 0; });
    const QColor inside = await_pixel(window, {495, 200}, [](QColor c) { return c.red() > 0; });
    EXPECT_GT(outside.red(), 20);
    EXPECT_LT(outside.red(), 230);
    EXPECT_GT(inside.red(), outside.red());
    EXPECT_LT(inside.red(), 255);
    // The same frame again blurs nothing and presents nothing.
    const std::uint64_t presented = window.frames_presented;
    ASSERT_TRUE(render_frame(window, frame(), false, viewport, 1));
    EXPECT_EQ(window.frames_presented, presented);
    // New content drawn into the same tiles is presented, though the draw list is the same.
    content_key = 2;
    card = {0, 0, 1, 1};
    for (int attempt = 0; attempt < 20 && window.frames_presented == presented; ++attempt)
        ASSERT_TRUE(render_frame(window, frame(), false, viewport, 1));
    EXPECT_EQ(await_pixel(window, {300, 200}, [](QColor c) { return c == Qt::blue; }), QColor(Qt::blue));
    if (const auto folder = environment_variable("LUMENFOLD_TEST_PICTURES"))
        QGuiApplication::primaryScreen()
            ->grabWindow(window.window->native().xcb_window)
            .save(QString::fromStdString((std::filesystem::path(*folder) / "shell_presentation.png").string()));
}

TEST_F(Presentation, AProjectWhoseTilesFailIsReportedOnceAndTheOthersStillDraw) {
    // The document's own broken project is reported before the count starts.
    run_until_tiles_are_drawn();
    WindowState& window = *app.window;
    const ui::UiVec2 viewport{static_cast<float>(window.surface_size.width),
                              static_cast<float>(window.surface_size.height)};
    // The rich document's environment map is declared as Radiance HDR but holds three letters.
    document::Project broken;
    for (const auto& [id, project] : test::rich_scene().projects)
        if (project.render_settings_3d.environment_texture) broken = project;
    ASSERT_TRUE(broken.render_settings_3d.environment_texture);
    const auto frame = [&](std::uint64_t broken_content) {
        EditorFrameOutput output;
        CanvasView card;
        card.project = document::new_project("white card", {{0, 0}, {400, 200}});
        card.project_id = document::ProjectID{Uuid{1, 2}};
        card.rect = {100, 100, 500, 300};
        card.clip = card.rect;
        card.content_key = 1;
        output.canvas_views.push_back(std::move(card));
        CanvasView failing;
        failing.project = broken;
        failing.project_id = document::ProjectID{Uuid{3, 4}};
        failing.rect = {600, 100, 1000, 300};
        failing.clip = failing.rect;
        failing.content_key = broken_content;
        output.canvas_views.push_back(std::move(failing));
        return output;
    };
    const auto render_frames = [&](std::uint64_t broken_content) {
        testing::internal::CaptureStderr();
        // Pending while the worker draws the 3D parts, which a loaded software device may take seconds for.
        for (int attempt = 0; attempt < 1500; ++attempt) {
            auto rendered = render_frame(window, frame(broken_content), false, viewport, 1);
            EXPECT_TRUE(rendered) << rendered.error();
            if (!rendered || !*rendered) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return testing::internal::GetCapturedStderr();
    };
    const auto reports = [](const std::string& errors) { return std::ranges::count(errors, '\n'); };

    const std::string first = render_frames(10);
    EXPECT_EQ(reports(first), 1) << first;
    EXPECT_THAT(first, testing::HasSubstr("not a Radiance HDR image"));
    EXPECT_EQ(await_pixel(window, {300, 200}, [](QColor c) { return c == Qt::white; }), QColor(Qt::white));
    EXPECT_EQ(reports(render_frames(10)), 0) << "reported once while its content stays the same";
    EXPECT_EQ(reports(render_frames(11)), 1) << "tried again once its content changes";
}

TEST(Hub, ReachesTheScreenOfAFirstStart) {
    auto loop = window::EventLoop::create(product_name).value();
    corvane::test::ScratchFolder home;
    App app = build_app_state(loop->poster(), std::nullopt, test::folders_in(home));
    ASSERT_TRUE(handle_resumed(app, *loop));
    const Instant end = Clock::now() + std::chrono::milliseconds(800);
    loop->run([&](const window::Event& event) {
        handle_app_event(app, event, *loop);
        if (std::holds_alternative<window::AboutToWait>(event) && Clock::now() >= end) loop->exit();
        if (std::holds_alternative<window::AboutToWait>(event)) loop->wake_at(std::min(app.next_redraw, end));
    });
    const QColor color = await_pixel(*app.window, {800, 400}, [](QColor c) { return c != Qt::black; });
    EXPECT_NE(color, QColor(Qt::black));
}

TEST_F(InputEvents, ThePasteShortcutQueuesTheClipboardsText) {
    ASSERT_TRUE(window::write_clipboard_text("pasted words"));
    app.frame_input.modifiers = {.control = true};
    queue_key_input(app, {.key = window::Key::Character, .name = "v", .text = "\x16", .pressed = true});
    app.frame_input.modifiers = {.alt = true, .control = true};
    queue_key_input(app, {.key = window::Key::Character, .name = "v", .text = "\xe2\x88\x9a", .pressed = true});
    ASSERT_EQ(app.frame_input.events.size(), 4);
    EXPECT_EQ(std::get<ui::input::Paste>(app.frame_input.events[1]).text, "pasted words");
    EXPECT_TRUE(std::holds_alternative<ui::input::Key>(app.frame_input.events[2]));
    EXPECT_EQ(std::get<ui::input::Text>(app.frame_input.events[3]).text, "\xe2\x88\x9a");
}

TEST_F(InputEvents, WindowEventsBecomeTheEditorsInput) {
    app.frame_input.events.clear();
    const auto handle = [&](window::Event event) { handle_app_event(app, event, *loop); };
    handle(window::ModifiersChanged{{.shift = true, .super = true}});
    EXPECT_EQ(app.frame_input.modifiers, (ui::ModifierFlags{.shift = true, .command = true}));
    handle(window::FocusChanged{false});
    EXPECT_EQ(app.frame_input.modifiers, ui::ModifierFlags{});
    handle(window::PointerMoved{{300, 120}});
    handle(window::ButtonInput{window::Button::Back, true});
    handle(window::WheelLines{{0, -1}});
    handle(window::ModifiersChanged{{.control = true}});
    handle(window::WheelLines{{0, 1}});
    handle(window::WheelPixels{{0, 10}});
    handle(window::Pinch{std::log(1.5)});
    handle(window::ImePreedit{"ka", std::pair<std::size_t, std::size_t>{2, 2}});
    EXPECT_TRUE(app.ime_composing);
    handle(window::ImeEnabled{false});
    EXPECT_FALSE(app.ime_composing);

    using namespace ui::input;
    const std::vector<ui::InputEvent>& events = app.frame_input.events;
    ASSERT_EQ(events.size(), 10);
    EXPECT_FALSE(std::get<WindowFocus>(events[0]).focused);
    EXPECT_EQ(std::get<PointerMoved>(events[1]).position, (ui::UiVec2{300, 120}));
    EXPECT_EQ(std::get<PointerButton>(events[2]).button, ui::PointerButtonKind::Back);
    EXPECT_EQ(std::get<PointerButton>(events[2]).position, (ui::UiVec2{300, 120}));
    EXPECT_EQ(std::get<ScrollLines>(events[3]).delta, (ui::UiVec2{0, -40}));
    EXPECT_EQ(std::get<ScrollLines>(events[4]).delta, (ui::UiVec2{0, 40}));
    // Control turns a trackpad's scroll into a zoom, e^(-0.1) for 10 pixels down; the pinch that follows zooms in.
    EXPECT_FLOAT_EQ(std::get<Zoom>(events[5]).factor, std::exp(-0.1f));
    EXPECT_FLOAT_EQ(std::get<Zoom>(events[6]).factor, 1.5f);
    EXPECT_EQ(std::get<ImePreedit>(events[7]).cursor, (ui::ByteRange{2, 2}));
    EXPECT_EQ(std::get<ImePreedit>(events[8]).text, "");
    EXPECT_FALSE(std::get<ImeEnabled>(events[9]).enabled);
}

TEST_F(InputEvents, ScreenReaderRequestsReachOnlyWidgetsOfTheLastFrame) {
    ASSERT_TRUE(app.accessibility_nodes);
    const std::uint64_t known = app.accessibility_nodes->nodes.back().id.value;
    app.frame_input.events.clear();
    const auto handle = [&](window::Event event) { handle_app_event(app, event, *loop); };
    handle(window::AccessibilityRequest{window::AccessibleAction::Click, 0x5eed});
    EXPECT_TRUE(app.frame_input.events.empty());
    handle(window::AccessibilityRequest{window::AccessibleAction::SetValue, known, std::string("Title")});
    handle(window::AccessibilityRequest{window::AccessibleAction::SetValue, known, 0.25});
    handle(window::AccessibilityRequest{window::AccessibleAction::ReplaceSelectedText, known, 3.0});
    using Kind = ui::AccessibilityActionKind;
    std::vector<std::pair<Kind, std::optional<std::string>>> actions;
    for (const ui::InputEvent& event : app.frame_input.events) {
        const auto& action = std::get<ui::input::AccessibilityAction>(event);
        EXPECT_EQ(action.target.value, known);
        actions.emplace_back(action.action, action.text);
    }
    EXPECT_THAT(actions, testing::ElementsAre(testing::Pair(Kind::Focus, std::nullopt),
                                              testing::Pair(Kind::SetTextValue, "Title"),
                                              testing::Pair(Kind::SetNumericValue, std::nullopt)));
}

} // namespace
} // namespace corvane::shell
