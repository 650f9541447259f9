#include "corvane_window/qt/keyboard.hpp"

#include "corvane_base/utf8.hpp"

#include <QGuiApplication>
#include <QKeySequence>
#include <xcb/xcb.h>

#include <span>

namespace corvane::window {
namespace {

struct NamedKey {
    int code;
    Key key;
    std::string_view name = {};
};

constexpr NamedKey named_keys[] = {
    {Qt::Key_Tab, Key::Tab},
    {Qt::Key_Backtab, Key::Tab},
    {Qt::Key_Return, Key::Enter},
    {Qt::Key_Enter, Key::Enter},
    {Qt::Key_Space, Key::Space},
    {Qt::Key_Escape, Key::Escape},
    {Qt::Key_Left, Key::ArrowLeft},
    {Qt::Key_Right, Key::ArrowRight},
    {Qt::Key_Up, Key::ArrowUp},
    {Qt::Key_Down, Key::ArrowDown},
    {Qt::Key_Home, Key::Home},
    {Qt::Key_End, Key::End},
    {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Delete, Key::Delete},
    {Qt::Key_PageUp, Key::Other, "PageUp"},
    {Qt::Key_PageDown, Key::Other, "PageDown"},
    {Qt::Key_Insert, Key::Other, "Insert"},
    {Qt::Key_Shift, Key::Other, "Shift"},
    {Qt::Key_Control, Key::Other, "Control"},
    {Qt::Key_Alt, Key::Other, "Alt"},
    {Qt::Key_AltGr, Key::Other, "AltGraph"},
    {Qt::Key_Meta, Key::Other, "Super"},
    {Qt::Key_Super_L, Key::Other, "Super"},
    {Qt::Key_Super_R, Key::Other, "Super"},
    {Qt::Key_unknown, Key::Other, "unidentified"},
    {0, Key::Other, "unidentified"},
};

// X11 gives Latin-1 characters their own code as keysym, and any other character its code plus this.
constexpr xcb_keysym_t unicode_keysym_base = 0x01000000;
constexpr xcb_keysym_t last_latin1_keysym = 0xff;

std::optional<char32_t> character_of(xcb_keysym_t keysym) {
    if (keysym > 0 && keysym <= last_latin1_keysym) return keysym;
    if (keysym > unicode_keysym_base && keysym - unicode_keysym_base <= QChar::LastValidCodePoint) {
        return keysym - unicode_keysym_base;
    }
    return std::nullopt;
}

/// Qt only tells what a key gave with Shift held. The X server lists each key's symbols in pairs of plain and shifted.
std::optional<char32_t> unshifted_character(const QKeyEvent& event) {
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto request = xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(event.nativeScanCode()), 1);
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> reply(
        xcb_get_keyboard_mapping_reply(connection, request, nullptr), std::free);
    if (!reply) return std::nullopt;

    const std::span symbols(xcb_get_keyboard_mapping_keysyms(reply.get()), reply->keysyms_per_keycode);
    for (std::size_t shifted = 1; shifted < symbols.size(); shifted += 2) {
        if (symbols[shifted] == event.nativeVirtualKey()) return character_of(symbols[shifted - 1]);
    }
    return std::nullopt;
}

char32_t key_character(const QKeyEvent& event) {
    const auto reported = static_cast<char32_t>(event.key());
    if (QChar::isLetter(reported) || !event.modifiers().testFlag(Qt::ShiftModifier)) return QChar::toLower(reported);
    return unshifted_character(event).value_or(reported);
}

std::pair<Key, std::string> identify(const QKeyEvent& event) {
    const int code = event.key();
    const auto* named = std::ranges::find(named_keys, code, &NamedKey::code);
    if (named != std::end(named_keys)) return {named->key, std::string(named->name)};
    if (code <= QChar::LastValidCodePoint) return {Key::Character, utf8::encode(key_character(event))};
    if (code >= Qt::Key_Dead_Grave && code <= Qt::Key_Dead_Longsolidusoverlay) {
        return {Key::Other, "dead:" + event.text().toStdString()};
    }
    return {Key::Other, QKeySequence(code).toString().remove(' ').toStdString()};
}

} // namespace

Modifiers translate_modifiers(Qt::KeyboardModifiers modifiers) {
    return {.alt = modifiers.testFlag(Qt::AltModifier),
            .control = modifiers.testFlag(Qt::ControlModifier),
            .shift = modifiers.testFlag(Qt::ShiftModifier),
            .super = modifiers.testFlag(Qt::MetaModifier)};
}

KeyInput translate_key(const QKeyEvent& event) {
    const bool pressed = event.type() == QEvent::KeyPress;
    auto [key, name] = identify(event);
    return {.key = key,
            .name = std::move(name),
            .text = pressed ? event.text().toStdString() : std::string(),
            .pressed = pressed,
            .repeat = event.isAutoRepeat()};
}

ImePreedit translate_preedit(const QInputMethodEvent& event) {
    const QString& text = event.preeditString();
    ImePreedit preedit{.text = text.toStdString()};
    if (text.isEmpty()) return preedit;

    std::size_t caret = preedit.text.size();
    for (const auto& attribute : event.attributes()) {
        if (attribute.type != QInputMethodEvent::Cursor) continue;
        if (attribute.length == 0) return preedit;
        caret =
            utf8::floor_boundary(preedit.text, static_cast<std::size_t>(text.left(attribute.start).toUtf8().size()));
    }
    preedit.cursor = {caret, caret};
    return preedit;
}

} // namespace corvane::window
