#include "corvane_window/clipboard.hpp"
#include "window_test.hpp"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

namespace corvane::window {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::Optional;
using ::testing::Pair;

class Input : public WindowTest {
protected:
    /// For what xdotool cannot produce.
    void send(QEvent&& event) {
        QCoreApplication::sendEvent(QGuiApplication::focusWindow(), &event);
        run_until([] { return true; });
    }
};

TEST_F(Input, KeysReportTheirUnshiftedCharacterTextAndModifiers) {
    struct Case {
        std::string stroke;
        Key key;
        std::string name;
        std::optional<std::string> text;
        Modifiers modifiers;
    };
    const Case cases[] = {
        {"a", Key::Character, "a", "a", {}},
        {"shift+a", Key::Character, "a", "A", {.shift = true}},
        {"shift+1", Key::Character, "1", "!", {.shift = true}},
        {"ctrl+shift+bracketright", Key::Character, "]", std::nullopt, {.control = true, .shift = true}},
        {"alt+z", Key::Character, "z", "z", {.alt = true}},
        {"shift+Tab", Key::Tab, "", std::nullopt, {.shift = true}},
        {"space", Key::Space, "", " ", {}},
        {"KP_Enter", Key::Enter, "", std::nullopt, {}},
        {"Next", Key::Other, "PageDown", "", {}},
        {"F5", Key::Other, "F5", "", {}},
    };
    Modifiers held;
    int keys_down = 0;
    std::optional<std::pair<KeyInput, Modifiers>> last_press;
    react = [&](const Event& event) {
        if (const auto* changed = std::get_if<ModifiersChanged>(&event)) held = changed->modifiers;
        const auto* key = std::get_if<KeyInput>(&event);
        if (key) keys_down += key->pressed ? 1 : -1;
        if (key && key->pressed) last_press = {*key, held};
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.stroke);
        last_press.reset();
        xdotool("key " + expected.stroke);
        run_until([&] { return last_press && keys_down == 0; });
        const auto& [key, modifiers] = last_press.value();
        EXPECT_EQ(key.key, expected.key);
        EXPECT_EQ(key.name, expected.name);
        EXPECT_EQ(key.text, expected.text.value_or(key.text));
        EXPECT_EQ(modifiers, expected.modifiers);
        EXPECT_EQ(held, Modifiers{});
    }
}

TEST_F(Input, ClicksAndWheelArriveWhereThePointerIs) {
    xdotool(fmt::format("mousemove --window {} 30 40 click --repeat 2 --delay 20 1 click 3 click 8", window_id()));
    xdotool("click 4 click 7 mousemove 0 0");
    run_until([&] { return !all<PointerLeft>().empty(); });

    ASSERT_FALSE(all<PointerMoved>().empty());
    EXPECT_EQ(all<PointerMoved>().front().position, (Point{30, 40}));
    using enum Button;
    EXPECT_THAT(all<ButtonInput>(), ElementsAre(FieldsAre(Left, true), FieldsAre(Left, false), FieldsAre(Left, true),
                                                FieldsAre(Left, false), FieldsAre(Right, true), FieldsAre(Right, false),
                                                FieldsAre(Back, true), FieldsAre(Back, false)));
    EXPECT_THAT(all<WheelLines>(), ElementsAre(FieldsAre(Vec2{0, 1}), FieldsAre(Vec2{-1, 0})));
}

TEST_F(Input, TrackpadsScrollByPixelsAndPinch) {
    const QPointingDevice pad("pad", 1, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger, {}, 2,
                              0);
    send(QWheelEvent({}, {}, {3, -7}, {24, -56}, {}, {}, Qt::ScrollUpdate, false, Qt::MouseEventNotSynthesized, &pad));
    send(QNativeGestureEvent(Qt::ZoomNativeGesture, &pad, 2, {}, {}, {}, 0.25, {}));

    EXPECT_THAT(all<WheelPixels>(), ElementsAre(FieldsAre(Vec2{3, -7})));
    EXPECT_THAT(all<Pinch>(), ElementsAre(FieldsAre(::testing::DoubleEq(std::log(1.25)))));
}

TEST_F(Input, CompositionCountsBytes) {
    window->set_ime_allowed(true);
    window->set_ime_allowed(true);
    send(QInputMethodEvent("日😀本", {{QInputMethodEvent::Cursor, 3, 1}}));
    QInputMethodEvent commit;
    commit.setCommitString("日本");
    send(std::move(commit));

    EXPECT_THAT(all<ImeEnabled>(), ElementsAre(FieldsAre(true)));
    EXPECT_THAT(all<ImePreedit>(), ElementsAre(FieldsAre("日😀本", Optional(Pair(7, 7))), FieldsAre("", std::nullopt)));
    EXPECT_THAT(all<ImeCommit>(), ElementsAre(FieldsAre("日本")));
}

TEST_F(Input, EachLocalFileOfADropIsReported) {
    QMimeData data;
    data.setUrls({QUrl("file:///art/a%20b.svg"), QUrl("https://example.com/c.png"), QUrl("file:///art/d.png")});
    send(QDropEvent({}, Qt::CopyAction, &data, {}, {}));
    EXPECT_THAT(all<FileDropped>(), ElementsAre(FieldsAre("/art/a b.svg"), FieldsAre("/art/d.png")));
}

TEST_F(Input, TheClipboardIsSharedWithOtherPrograms) {
    ASSERT_TRUE(write_clipboard_text("größe ✓"));
    EXPECT_EQ(run_beside("xclip -selection clipboard -out").text, "größe ✓");

    run_beside("printf 'from outside' | xclip -selection clipboard -in >/dev/null 2>&1");
    run_until([] { return read_clipboard_text() == "from outside"; });

    // Only a picture: the read fails and says why, where an empty text would hide that nothing was read.
    run_beside("printf 'PNG' | xclip -selection clipboard -t image/png -in >/dev/null 2>&1");
    run_until([] { return !read_clipboard_text(); });
    EXPECT_EQ(read_clipboard_text().error(), "the clipboard holds no text");
}

} // namespace
} // namespace corvane::window
