#include "corvane/app/app_startup.hpp"
#include "corvane/events/app_events.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_document/format/document_file.hpp"
#include "running_program.hpp"
#include "shell_fixture.hpp"
#include "support/shell_command.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <fmt/format.h>

#include <future>
#include <map>
#include <random>
#include <thread>

namespace corvane::shell {
namespace {

using corvane::test::run_command;

TEST(Program, AnswersTheVersionWithoutADisplayAndWritesNothing) {
    corvane::test::ScratchFolder home;
    EXPECT_EQ(run_command(program(home, "--version extra.lumenfold", "-u DISPLAY")).text, "Lumenfold 0.1.0\n");
    const auto info = run_command(program(home, "--release-info", "-u DISPLAY"));
    EXPECT_TRUE(info.succeeded);
    EXPECT_EQ(info.text, release_info_text());
    const auto help = run_command(program(home, "--help", "-u DISPLAY"));
    EXPECT_TRUE(help.succeeded);
    EXPECT_EQ(help.text, help_text());
    EXPECT_TRUE(home.names().empty());
}

TEST(Program, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
    corvane::test::ScratchFolder home;
    for (const std::string_view option : {"--version", "--release-info", "--help"}) {
        for (const std::string_view output : {">/dev/full", ">&-"}) {
            const auto answer =
                run_command(fmt::format("{} 2>&1 {}; echo \"status $?\"", program(home, option, "-u DISPLAY"), output));
            EXPECT_THAT(answer.text, testing::MatchesRegex("Error: could not write to standard output: .+\nstatus 1\n"))
                << option << " " << output;
        }
    }
}

TEST(Program, AnUnknownOptionEndsTheProgramWithStatusTwoBeforeAnyWindow) {
    corvane::test::ScratchFolder home;
    home.write("-draft.lumenfold", corvane::test::rich_document_text());
    const auto refused = run_command(fmt::format("cd '{}' && {} 2>&1; echo \"status $?\"", home.path().string(),
                                                 program(home, "-draft.lumenfold", "-u DISPLAY")));
    EXPECT_EQ(refused.text, unknown_option_text("-draft.lumenfold") + "status 2\n");
    EXPECT_EQ(home.names(), std::vector<std::string>{"-draft.lumenfold"});
}

TEST(Program, AFileAfterTheEndOfTheOptionsOpensWhateverItsName) {
    corvane::test::ScratchFolder home;
    home.write("-draft.lumenfold", corvane::test::rich_document_text());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(home.path());
    RunningProgram running(home, "-- -draft.lumenfold");
    const std::string window = running.await_window("draft");
    std::filesystem::current_path(before);
    EXPECT_EQ(RunningProgram::name_of(window), "-draft.lumenfold - Lumenfold");
    EXPECT_TRUE(running.close(window).succeeded);
}

TEST(Program, WithoutADisplayOrAGpuAStartEndsWithAClearMessage) {
    corvane::test::ScratchFolder home;
    const auto no_display = run_command(program(home, "2>&1", "-u DISPLAY"));
    EXPECT_FALSE(no_display.succeeded);
    EXPECT_THAT(no_display.text, testing::StartsWith("Error: there is no display"));
    const auto no_gpu = run_command(program(home, "2>&1", "VK_ICD_FILENAMES=/nonexistent.json"));
    EXPECT_FALSE(no_gpu.succeeded);
    EXPECT_THAT(no_gpu.text, testing::HasSubstr("Error: initialize Lumenfold GPU: "));
}

class Recovery : public ::testing::Test {
protected:
    std::filesystem::path snapshot() const {
        return home / ".local/state/lumenfold/recovery/active-document.lumenfold-recovery";
    }
    void SetUp() override {
        home.write(snapshot().lexically_relative(home.path()), corvane::test::rich_document_text());
    }

    corvane::test::ScratchFolder home;
};

TEST_F(Recovery, YesRestoresAnEarlierRunsAutosaveAsUnsavedAndUntitled) {
    RunningProgram running(home, "");
    running.answer("^Restore unsaved work\\?$", "Return");
    const std::string window = running.await_window("^Untitled \\* - Lumenfold$");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(std::filesystem::exists(snapshot()));
    // The restored document is unsaved, so closing asks first; Yes lets the window close.
    RunningProgram::press(window, "alt+F4");
    running.answer("^Discard unsaved changes\\?$", "alt+y");
    running.close(window);
    EXPECT_FALSE(std::filesystem::exists(snapshot()));
}

TEST_F(Recovery, NoRemovesTheAutosave) {
    RunningProgram running(home, "");
    running.answer("^Restore unsaved work\\?$", "Escape");
    const std::string window = running.await_window("^Lumenfold$");
    EXPECT_FALSE(std::filesystem::exists(snapshot()));
    EXPECT_TRUE(running.close(window).succeeded);
}

TEST_F(Recovery, IsOfferedBeforeTheProjectNamedOnTheCommandLine) {
    // Opening the project first would leave this run's autosave to replace the earlier one.
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    RunningProgram running(home, "'" + document.string() + "'");
    running.answer("^Restore unsaved work\\?$", "Return");
    // The restored work is unsaved, so the project asks before it replaces it; No keeps the restored work.
    running.answer("^Discard unsaved changes\\?$", "Escape");
    const std::string window = running.await_window("^Untitled \\* - Lumenfold$");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(std::filesystem::exists(snapshot()));
    running.close(window);
}

TEST(Program, BringsBackAnEditAutosavedBeforeItWasKilled) {
    corvane::test::ScratchFolder home;
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    const auto snapshot = home / ".local/state/lumenfold/recovery/active-document.lumenfold-recovery";
    {
        RunningProgram running(home, "'" + document.string() + "'", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        const std::string window = running.await_window("^launch.lumenfold - Lumenfold$");
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(run_command("timeout 60 /usr/bin/python3 '" PRESS_BUTTON_SCRIPT "' 'Add mark'").text,
                  "pressed Add mark\n");
        // The first autosave comes 10 s after the start.
        for (int wait = 0; wait < 300 && !std::filesystem::exists(snapshot); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(std::filesystem::exists(snapshot));
        const std::string pid = run_command("xdotool getwindowpid " + window).text;
        ASSERT_FALSE(pid.empty());
        run_command("kill -9 " + pid);
        EXPECT_FALSE(running.finish().succeeded);
    }
    const auto saved = document::decode_document_file(home.read(snapshot.lexically_relative(home.path())));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->scene.marks.size(), test::rich_scene().marks.size() + 1) << "the snapshot holds the new mark";

    RunningProgram restarted(home, "");
    restarted.answer("^Restore unsaved work\\?$", "Return");
    const std::string window = restarted.await_window("^Untitled \\* - Lumenfold$");
    ASSERT_FALSE(window.empty());
    // Saved under a name of its own, the restored document holds the edit.
    const auto restored = home / "restored.lumenfold";
    RunningProgram::press(window, "ctrl+s");
    const std::string dialog = restarted.await_window("^Save Lumenfold project$");
    ASSERT_FALSE(dialog.empty());
    run_command(fmt::format("timeout 20 xdotool windowactivate --sync {} key --clearmodifiers ctrl+a type '{}'", dialog,
                            restored.string()));
    restarted.answer("^Save Lumenfold project$", "Return");
    ASSERT_FALSE(restarted.await_window("^restored.lumenfold - Lumenfold$").empty());
    const auto reopened = document::decode_document_file(home.read("restored.lumenfold"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->scene.marks.size(), test::rich_scene().marks.size() + 1);
    EXPECT_TRUE(restarted.close(window).succeeded);
}

TEST(Program, StartsOnTheHubAndClosesWhenAsked) {
    corvane::test::ScratchFolder home;
    RunningProgram running(home, "");
    const std::string window = running.await_window("^Lumenfold$");
    EXPECT_EQ(RunningProgram::name_of(window), "Lumenfold");
    const auto ended = running.close(window);
    EXPECT_TRUE(ended.succeeded) << ended.text;
}

TEST(Program, AStartUpProjectThatCannotBeOpenedIsReportedAndTheHubShown) {
    corvane::test::ScratchFolder home;
    RunningProgram running(home, "'" + (home / "missing.lumenfold").string() + "'");
    running.answer("^Could not open project$", "Return");
    const std::string window = running.await_window("^Lumenfold$");
    EXPECT_TRUE(running.close(window).succeeded);
}

TEST(Program, AScreenReaderPressesAButtonByItsName) {
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    corvane::test::ScratchFolder home;
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    auto loop = window::EventLoop::create(product_name).value();
    App app = build_app_state(loop->poster(), document, test::folders_in(home));
    ASSERT_TRUE(handle_resumed(app, *loop));

    auto reader =
        std::async(std::launch::async, run_command, "timeout 60 /usr/bin/python3 '" PRESS_BUTTON_SCRIPT "' Undo");
    std::vector<ui::input::AccessibilityAction> actions;
    const auto give_up = Clock::now() + std::chrono::seconds(60);
    loop->run([&](const window::Event& event) {
        handle_app_event(app, event, *loop);
        if (std::holds_alternative<window::AccessibilityRequest>(event)) {
            for (const ui::InputEvent& queued : app.frame_input.events)
                if (const auto* action = std::get_if<ui::input::AccessibilityAction>(&queued))
                    actions.push_back(*action);
        }
        const bool answered = reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (std::holds_alternative<window::AboutToWait>(event) && (answered || Clock::now() > give_up)) loop->exit();
    });
    EXPECT_EQ(reader.get().text, "pressed Undo\n");
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].action, ui::AccessibilityActionKind::Click);
    ASSERT_TRUE(app.accessibility_nodes);
    const auto& nodes = app.accessibility_nodes->nodes;
    const auto pressed = std::ranges::find(nodes, actions[0].target, &ui::AccessibilityNode::id);
    ASSERT_NE(pressed, nodes.end());
    EXPECT_EQ(pressed->label, "Undo");
    unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
}

/// The first piece a new user makes, played in the real window with the pointer and the keys.
corvane::test::CommandOutput play(std::string_view part, const corvane::test::ScratchFolder& home) {
    return run_command(
        fmt::format("timeout 150 /usr/bin/python3 '{}' {} '{}' 2>&1", FIRST_PIECE_SCRIPT, part, home.path().string()));
}

std::map<std::string, const document::Entity*> entities_by_name(const document::Project& project) {
    std::map<std::string, const document::Entity*> named;
    for (const auto& [id, entity] : project.entities) named[entity.name] = &entity;
    return named;
}

/// The name of the entity that each clip animates.
std::map<std::string, std::string> clip_targets(const document::Project& project) {
    std::map<std::string, std::string> targets;
    for (const auto& [id, clip] : project.timeline->clips) {
        const auto entity = clip.target.entity();
        const document::Entity* target = entity ? project.entities.find(*entity) : nullptr;
        targets[clip.name] = target ? target->name : "";
    }
    return targets;
}

/// The colour of a pixel of a video's frame at a time. The frame's colour is kept at half size, so x and y are even.
std::array<int, 3> video_pixel(const std::filesystem::path& video, double seconds, int x, int y) {
    const auto pixels = run_command(fmt::format(
        "ffmpeg -nostdin -v error -ss {} -i '{}' -frames:v 1 -vf crop=2:2:{}:{} -f rawvideo -pix_fmt rgb24 -", seconds,
        video.string(), x, y));
    if (pixels.text.size() != 12) return {-1, -1, -1};
    return {static_cast<unsigned char>(pixels.text[0]), static_cast<unsigned char>(pixels.text[1]),
            static_cast<unsigned char>(pixels.text[2])};
}

TEST(Program, MakesAFirstPieceSavesReopensAndExportsItWithThePointerAndKeys) {
    const corvane::test::ScratchFolder home;
    const std::string accessible = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";
    {
        RunningProgram running(home, "", accessible);
        const std::string window = running.await_window("^Lumenfold$");
        ASSERT_FALSE(window.empty());
        const auto made = play("make", home);
        EXPECT_TRUE(made.succeeded) << made.text;
        const auto ended = running.close(window);
        EXPECT_TRUE(ended.succeeded) << ended.text;
        ASSERT_TRUE(made.succeeded);
    }

    const auto saved = document::decode_document_file(home.read("launch.lumenfold"));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->scene.projects.size(), 1);
    const document::Project& project = saved->scene.projects.values().front();
    EXPECT_EQ(project.name, "Launch reel");
    const auto named = entities_by_name(project);
    ASSERT_THAT(named, testing::ElementsAre(testing::Key("Ellipse"), testing::Key("Rectangle"), testing::Key("Text")));
    const document::TextEntity* text = named.at("Text")->text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->content, "Launch day");
    EXPECT_EQ(text->style.font_size, 96);
    EXPECT_EQ(text->sizing, document::TextSizing::AutoWidth);
    // Dragged right and down from where new shapes are placed, the middle of the frame.
    const document::Position placed = named.at("Rectangle")->transform.position;
    const document::Position dragged = named.at("Ellipse")->transform.position;
    EXPECT_GT(dragged.x - placed.x, 200);
    EXPECT_GT(dragged.y - placed.y, 100);
    EXPECT_THAT(clip_targets(project),
                testing::UnorderedElementsAre(testing::Pair("Fade in", "Text"), testing::Pair(testing::_, "Ellipse")));

    {
        RunningProgram running(home, "", accessible);
        const std::string window = running.await_window("^Lumenfold$");
        ASSERT_FALSE(window.empty());
        const auto exported = play("export", home);
        EXPECT_TRUE(exported.succeeded) << exported.text;
        EXPECT_TRUE(running.close(window).succeeded);
    }
    const std::filesystem::path video = home / "launch.mp4";
    ASSERT_TRUE(std::filesystem::exists(video));
    EXPECT_EQ(run_command(fmt::format("ffprobe -v error -select_streams v -show_entries stream=codec_name,width,height,"
                                      "nb_frames -of csv=p=0 '{}'",
                                      video.string()))
                  .text,
              "h264,1280,720,150\n");
    // The rectangle's lower part, below the line of text over it, in its blue.
    const auto blue = video_pixel(video, 1, 640, 404);
    EXPECT_LT(blue[0], 110);
    EXPECT_GT(blue[2], 200);
}

// The alert over a start-up document that cannot be opened holds the loop from before the first frame: the window
// under it is drawn all the same, as the hub it will show, rather than left black. 20 kB of random bytes, as a
// damaged download might be.
TEST(BehindDialogs, TheWindowUnderTheAlertOfAStartUpDocumentThatCannotBeOpenedIsDrawn) {
    corvane::test::ScratchFolder home;
    std::string noise(20 * 1024, '\0');
    std::mt19937 bytes(44);
    for (char& byte : noise) byte = static_cast<char>(bytes());
    const auto document = home.write("x.lumenfold", noise);
    auto loop = window::EventLoop::create(product_name).value();
    App app = build_app_state(loop->poster(), document, test::folders_in(home));

    // The window manager may map the window only after the alert has come up, and nothing can be drawn in it before
    // then, so the window is looked at until it shows something or a slow machine has had ample time to map it.
    std::optional<double> black_share;
    std::optional<Clock::time_point> give_up;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWindow* alert = QGuiApplication::modalWindow();
        if (!alert || !app.window) return;
        if (!give_up) give_up = Clock::now() + std::chrono::seconds(30);
        // What lies beside the alert is what the window itself shows.
        const QImage shown =
            QGuiApplication::primaryScreen()->grabWindow(app.window->window->native().xcb_window).toImage();
        std::size_t black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) black += shown.pixelColor(x, y) == Qt::black ? 1 : 0;
        black_share = static_cast<double>(black) / std::max<qsizetype>(shown.width() * shown.height(), 1);
        if (*black_share < 0.5 || Clock::now() > *give_up) alert->close();
    });
    watch.start(100);
    ASSERT_TRUE(handle_resumed(app, *loop));
    ASSERT_TRUE(black_share) << "no alert was shown";
    EXPECT_LT(*black_share, 0.5);
}

/// Presses and lets go in the middle of the control of this label, a frame each, once a frame shows it.
void click_label(App& app, std::string_view label) {
    const ui::AccessibilityNode* found = nullptr;
    for (int frame = 0; frame < 20 && !found; ++frame) {
        update_frame(app);
        if (!app.accessibility_nodes) continue;
        for (const ui::AccessibilityNode& node : app.accessibility_nodes->nodes)
            if (node.label == label) found = &node;
    }
    ASSERT_NE(found, nullptr) << label;
    const ui::UiVec2 middle{(found->bounds.x0 + found->bounds.x1) / 2, (found->bounds.y0 + found->bounds.y1) / 2};
    queue_input_event(app, ui::input::PointerMoved{middle});
    update_frame(app);
    for (const ui::PressState state : {ui::PressState::Pressed, ui::PressState::Released}) {
        queue_input_event(app, ui::input::PointerButton{.position = middle, .state = state});
        update_frame(app);
    }
}

// A menu item that opens a file dialog closes its menu in the frame that it is pressed in, and the window under
// the dialog shows it closed: the dialog holds the loop, which would otherwise keep the frame from before the press.
TEST(BehindDialogs, TheWindowUnderAnImportDialogShowsNoneOfTheMenuThatOpenedIt) {
    corvane::test::ScratchFolder home;
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    auto loop = window::EventLoop::create(product_name).value();
    App app = build_app_state(loop->poster(), document, test::folders_in(home));
    ASSERT_TRUE(handle_resumed(app, *loop));
    click_label(app, "Main menu");
    click_label(app, "Import");

    std::optional<std::vector<std::string>> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWindow* dialog = QGuiApplication::modalWindow();
        if (!dialog) return;
        shown.emplace();
        if (app.window->prepared)
            for (const ui::DrawPrimitive& primitive : app.window->prepared->list.primitives)
                if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) shown->push_back(text->text);
        dialog->close();
    });
    watch.start(200);
    click_label(app, "Image…");
    ASSERT_TRUE(shown) << "no dialog was shown";
    EXPECT_THAT(*shown, testing::Contains("Layers")) << "the editor is drawn";
    EXPECT_THAT(*shown, testing::Not(testing::Contains("SVG…"))) << "the menu is not";
}

} // namespace
} // namespace corvane::shell
