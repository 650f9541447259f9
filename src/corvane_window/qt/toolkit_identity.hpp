#pragma once

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>

namespace corvane::window {

/// Screen readers ask an application which toolkit drew it, and Qt's bridge to them answers with its own name and
/// version. This takes the place of the bridge's objects on the accessibility bus, answers with the names that the
/// latest tree carries, and passes every other question on to the bridge. One a process.
class ToolkitIdentity final : public QDBusVirtualObject, public QAccessible::ActivationObserver {
public:
    ToolkitIdentity();
    ~ToolkitIdentity() override;

    /// The identity of this process; none before the event loop exists.
    static ToolkitIdentity* current();

    /// Takes the bridge's place once the bridge has registered its objects. Cheap once done.
    void stand_in_front();
    /// Answers with these from now on, and answers the questions that waited for them.
    void name(const QString& toolkit, const QString& version);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Names {
        QString toolkit;
        QString version;
    };
    struct Question {
        QDBusMessage message;
        QDBusConnection connection;
        bool asks_for_version;
    };

    void accessibilityActiveChanged(bool active) override;
    void answer(const Question& question) const;

    QPointer<QDBusVirtualObject> bridge_;
    std::optional<Names> names_;
    /// Asked before the first tree, which they ask for.
    std::vector<Question> waiting_;
};

} // namespace corvane::window
