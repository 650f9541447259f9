#include "corvane_window/clipboard.hpp"

#include "corvane_window/qt/strings.hpp"

#include <QClipboard>
#include <QGuiApplication>

namespace corvane::window {
namespace {

Result<QClipboard*> system_clipboard() {
    if (!QCoreApplication::instance()) return fail("there is no connection to a display");
    return QGuiApplication::clipboard();
}

} // namespace

Result<std::string> read_clipboard_text() { return CORVANE_TRY(system_clipboard())->text().toStdString(); }

Result<> write_clipboard_text(std::string_view text) {
    QClipboard* clipboard = CORVANE_TRY(system_clipboard());
    clipboard->setText(to_qt(text));
    if (!clipboard->ownsClipboard()) return fail("the display refused the clipboard");
    return {};
}

} // namespace corvane::window
