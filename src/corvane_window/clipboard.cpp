#include "corvane_window/clipboard.hpp"

#include "corvane_window/qt/strings.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvane::window {
namespace {

Result<QClipboard*> system_clipboard() {
    if (!QCoreApplication::instance()) return fail("there is no connection to a display");
    return QGuiApplication::clipboard();
}

} // namespace

Result<std::string> read_clipboard_text() {
    QClipboard* clipboard = CORVANE_TRY(system_clipboard());
    // An image or files on the clipboard read as an empty text, which is not what the clipboard holds.
    const QMimeData* held = clipboard->mimeData();
    if (!held || !held->hasText()) return fail("the clipboard holds no text");
    return clipboard->text().toStdString();
}

Result<> write_clipboard_text(std::string_view text) {
    QClipboard* clipboard = CORVANE_TRY(system_clipboard());
    clipboard->setText(to_qt(text));
    if (!clipboard->ownsClipboard()) return fail("the display refused the clipboard");
    return {};
}

} // namespace corvane::window
