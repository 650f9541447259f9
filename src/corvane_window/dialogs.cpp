#include "corvane_window/dialogs.hpp"

#include "corvane_window/qt/qt_window.hpp"
#include "corvane_window/qt/strings.hpp"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <string>

namespace corvane::window {
namespace {

/// Keeps the window under a dialog drawn while the dialog holds the loop, which delivers no event meanwhile: without
/// it the window shows what it showed last, which is nothing at start-up, and after a click on a menu item the menu
/// that the click closed. It is drawn as it stands when the dialog opens, again whenever the window system loses
/// its picture or resizes it (a burst of such events draws once, after Qt has handled them all), and at the pace
/// at which the loop wakes an idle window, so that what workers bring in still shows.
class DrawnBehind final : public QObject {
public:
    explicit DrawnBehind(QtWindow& window) : window_(window) {
        paint(true);
        window_.installEventFilter(this);
        QObject::connect(&pace_, &QTimer::timeout, this, [this] { paint(false); });
        pace_.start(idle_pace);
    }
    ~DrawnBehind() override { window_.removeEventFilter(this); }
    DrawnBehind(const DrawnBehind&) = delete;
    DrawnBehind& operator=(const DrawnBehind&) = delete;

private:
    static constexpr std::chrono::milliseconds idle_pace{250};

    bool eventFilter(QObject*, QEvent* event) override {
        const bool lost = (event->type() == QEvent::Expose && window_.isExposed()) || event->type() == QEvent::Resize;
        if (lost && !lost_pending_) {
            lost_pending_ = true;
            QTimer::singleShot(0, this, [this] {
                lost_pending_ = false;
                paint(true);
            });
        }
        return false;
    }

    void paint(bool picture_lost) const {
        if (const auto& painter = window_.painter_behind_dialogs()) painter(picture_lost);
    }

    QtWindow& window_;
    QTimer pace_;
    bool lost_pending_ = false;
};

int run_over(Window& parent, QDialog& dialog) {
    // A dialog gets a window that can have a parent only once it is asked for its id.
    dialog.winId();
    dialog.windowHandle()->setTransientParent(&parent.platform_window());
    dialog.setWindowModality(Qt::ApplicationModal);
    const DrawnBehind behind(parent.platform_window());
    return dialog.exec();
}

QString name_filter(const FileFilter& filter) {
    QStringList patterns;
    for (const std::string& extension : filter.extensions) patterns.append("*." + to_qt(extension));
    return to_qt(filter.name) + " (" + patterns.join(' ') + ")";
}

std::optional<std::filesystem::path> choose_file(Window& parent, const FileDialog& request, QFileDialog& dialog) {
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters.append(name_filter(filter));
    dialog.setWindowTitle(to_qt(request.title));
    if (!filters.empty()) dialog.setNameFilters(filters);
    if (!request.folder.empty()) dialog.setDirectory(path_to_qt(request.folder));
    if (!request.file_name.empty()) dialog.selectFile(to_qt(request.file_name));

    if (run_over(parent, dialog) != QDialog::Accepted || dialog.selectedFiles().empty()) return std::nullopt;
    return path_from_qt(dialog.selectedFiles().front());
}

int run_alert(Window& parent, QMessageBox& alert, std::string_view title, std::string_view message) {
    alert.setWindowTitle(to_qt(title));
    alert.setText(to_qt(title));
    alert.setInformativeText(to_qt(message));
    // Messages quote file names and contents, which Qt would otherwise take for HTML.
    for (QLabel* label : alert.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    return run_over(parent, alert);
}

constexpr const char* dialog_translator = "dialog language";
constexpr const char* language_property = "language";

} // namespace

void use_dialog_language(std::string_view code) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    const QString language = to_qt(code);
    auto* current = application->findChild<QTranslator*>(dialog_translator, Qt::FindDirectChildrenOnly);
    if (current && current->property(language_property).toString() == language) return;
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
    }
    // Kept, loaded or not, as a child of the application so that it goes with it and a repeat of the language
    // costs nothing. One that finds no catalogue for the language leaves Qt's English.
    auto* translator = new QTranslator(application);
    translator->setObjectName(dialog_translator);
    translator->setProperty(language_property, language);
    if (translator->load(QLocale(language), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

std::optional<std::filesystem::path> choose_file_to_open(Window& parent, const FileDialog& request) {
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    return choose_file(parent, request, dialog);
}

std::optional<std::filesystem::path> choose_file_to_save(Window& parent, const FileDialog& request) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog gives a bare name its extension before it asks about replacing that file. A desktop's dialog
    // would ask about the name as typed, and Qt would add the extension afterwards.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!request.filters.empty() && !request.filters.front().extensions.empty()) {
        dialog.setDefaultSuffix(to_qt(request.filters.front().extensions.front()));
    }
    return choose_file(parent, request, dialog);
}

void show_error_alert(Window& parent, std::string_view title, std::string_view message) {
    QMessageBox alert(QMessageBox::Critical, {}, {}, QMessageBox::Ok);
    run_alert(parent, alert, title, message);
}

void show_warning_alert(Window& parent, std::string_view title, std::string_view message) {
    QMessageBox alert(QMessageBox::Warning, {}, {}, QMessageBox::Ok);
    run_alert(parent, alert, title, message);
}

bool ask_yes_or_no(Window& parent, std::string_view title, std::string_view message, Answer on_enter) {
    QMessageBox alert(QMessageBox::Warning, {}, {}, QMessageBox::Yes | QMessageBox::No);
    alert.setDefaultButton(on_enter == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Enter presses the button that has the focus, which would otherwise be the first one.
    alert.defaultButton()->setFocus();
    return run_alert(parent, alert, title, message) == QMessageBox::Yes;
}

} // namespace corvane::window
