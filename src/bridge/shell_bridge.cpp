#include "bridge/shell_bridge.h"

#include <QMetaObject>

namespace tq5 {

ShellBridge::ShellBridge(Dispatcher& dispatcher, EventHub& events, std::function<bool()> callerIsApplication,
                         QObject* parent)
    : QObject(parent), dispatcher_(dispatcher), callerIsApplication_(std::move(callerIsApplication)) {
    connect(&events, &EventHub::delivered, this, &ShellBridge::eventEmitted);
}

QString ShellBridge::refusalForForeignOrigin() {
    return "Permission denied: calls are accepted only from the application's own page";
}

void ShellBridge::invoke(int callId, const QString& command, const QString& argsJson) {
    if (!callerIsApplication_()) {
        emit commandFinished(callId, false, refusalForForeignOrigin());
        return;
    }
    auto answer = [this, callId](CommandOutcome outcome) {
        // Outcomes may come from worker threads; the page hears them on this object's thread.
        const QString text = outcome.ok()
            ? QString::fromStdString(outcome.value().dump(-1, ' ', false, Json::error_handler_t::replace))
            : QString::fromStdString(outcome.error());
        QMetaObject::invokeMethod(
            this, [this, callId, ok = outcome.ok(), text] { emit commandFinished(callId, ok, text); },
            Qt::QueuedConnection);
    };
    dispatcher_.dispatch(command.toStdString(), argsJson.toStdString(), answer);
}

}  // namespace tq5
