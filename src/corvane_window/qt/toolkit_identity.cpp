#include "corvane_window/qt/toolkit_identity.hpp"

#include "corvane_window/qt/qt_window.hpp"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

namespace corvane::window {
namespace {

// The bridge's own connection to the accessibility bus, and where the protocol puts an application's objects.
const QString bridge_connection = QStringLiteral("a11y");
const QString objects_path = QStringLiteral("/org/a11y/atspi/accessible");
const QString application_path = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString properties_interface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString application_interface = QStringLiteral("org.a11y.atspi.Application");

ToolkitIdentity* current_identity = nullptr;

/// The bridge reads every property call as a Get or a Set of one property and takes its arguments on trust: a GetAll,
/// as a bus browser sends, or a call short of arguments, would stop the program.
bool is_unreadable_property_call(const QDBusMessage& message) {
    if (message.interface() != properties_interface) return false;
    if (message.member() == QStringLiteral("Get")) return message.signature() != QStringLiteral("ss");
    if (message.member() == QStringLiteral("Set")) return message.signature() != QStringLiteral("ssv");
    return true;
}

/// Which of the two names a message asks for, if it asks for one.
std::optional<bool> asks_for_version(const QDBusMessage& message) {
    if (message.path() != application_path || message.interface() != properties_interface ||
        message.member() != QStringLiteral("Get") || message.arguments().at(0).toString() != application_interface)
        return std::nullopt;
    const QString property = message.arguments().at(1).toString();
    if (property == QStringLiteral("ToolkitName")) return false;
    if (property == QStringLiteral("Version")) return true;
    return std::nullopt;
}

} // namespace

ToolkitIdentity::ToolkitIdentity() {
    current_identity = this;
    QAccessible::installActivationObserver(this);
}

ToolkitIdentity::~ToolkitIdentity() {
    QAccessible::removeActivationObserver(this);
    current_identity = nullptr;
}

ToolkitIdentity* ToolkitIdentity::current() { return current_identity; }

void ToolkitIdentity::stand_in_front() {
    if (bridge_) return;
    QDBusConnection bus(bridge_connection);
    if (!bus.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(objects_path));
    if (!bridge || bridge == this) return;
    bus.unregisterObject(objects_path);
    if (!bus.registerVirtualObject(objects_path, this, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(objects_path, bridge, QDBusConnection::SubPath);
        return;
    }
    bridge_ = bridge;
}

void ToolkitIdentity::name(const QString& toolkit, const QString& version) {
    names_ = Names{toolkit, version};
    for (const Question& question : std::exchange(waiting_, {})) answer(question);
}

QString ToolkitIdentity::introspect(const QString& path) const {
    return bridge_ ? bridge_->introspect(path) : QString();
}

bool ToolkitIdentity::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (is_unreadable_property_call(message)) {
        connection.send(message.createErrorReply(QDBusError::NotSupported,
                                                 QStringLiteral("only a Get or a Set of one property is answered")));
        return true;
    }
    const auto version = asks_for_version(message);
    if (!version) return bridge_ && bridge_->handleMessage(message, connection);
    const Question question{message, connection, *version};
    if (names_) {
        answer(question);
        return true;
    }
    // A screen reader asks as soon as the window appears, before anyone asked for its tree.
    message.setDelayedReply(true);
    waiting_.push_back(question);
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* ours = dynamic_cast<QtWindow*>(window)) ours->accessibility().root_for_client();
    return true;
}

void ToolkitIdentity::answer(const Question& question) const {
    const QString& text = question.asks_for_version ? names_->version : names_->toolkit;
    question.connection.send(question.message.createReply(QVariant::fromValue(QDBusVariant(text))));
}

void ToolkitIdentity::accessibilityActiveChanged(bool active) {
    // The bridge registers its objects just after it tells of the change, and the place is taken once that is over.
    if (active) QTimer::singleShot(0, this, [this] { stand_in_front(); });
}

} // namespace corvane::window
