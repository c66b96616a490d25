/*
 * Receives calls from the page and refuses any that do not come from the application's own page.
 * The rest go to the dispatcher with a completion that reports the outcome back as the
 * commandFinished signal. Events from the hub are forwarded as eventEmitted. A page generation
 * counter, raised by startNewPage, lets answers meant for an earlier page be dropped.
 */
#include "bridge/shell_bridge.h"

#include <QMetaObject>
#include <QPointer>

namespace tq5 {

ShellBridge::ShellBridge(Dispatcher& dispatcher, EventHub& events, std::function<bool()> showsApplication,
                         QString applicationOrigin, QObject* parent)
    : QObject(parent),
      dispatcher_(dispatcher),
      showsApplication_(std::move(showsApplication)),
      applicationOrigin_(std::move(applicationOrigin)) {
    // Each hub delivery is re-emitted as this object's eventEmitted signal.
    connect(&events, &EventHub::delivered, this, &ShellBridge::eventEmitted);
}

QString ShellBridge::refusalForForeignOrigin() {
    return "Permission denied: calls are accepted only from the application's own page";
}

void ShellBridge::startNewPage() { ++pageGeneration_; }

void ShellBridge::invoke(int callId, const QString& callerOrigin, const QString& command, const QString& argsJson) {
    // Both conditions are checked on every call: the window must currently show the application,
    // and the caller's origin must match exactly.
    if (!showsApplication_() || callerOrigin != applicationOrigin_) {
        emit commandFinished(callId, false, refusalForForeignOrigin());
        return;
    }
    // A dialog may answer while the shell is being torn down: then nobody is told.
    auto answer = [bridge = QPointer<ShellBridge>(this), callId, generation = pageGeneration_](CommandOutcome outcome) {
        if (!bridge) return;
        // Outcomes may come from worker threads; the page hears them on this object's thread.
        const QString text = outcome.ok()
            ? QString::fromStdString(outcome.value().dump(-1, ' ', false, Json::error_handler_t::replace))
            : QString::fromStdString(outcome.error());
        QMetaObject::invokeMethod(
            bridge,
            [bridge, callId, generation, ok = outcome.ok(), text] {
                // After startNewPage the stored generation no longer matches, so an answer to the
                // old page's call is dropped rather than reaching the new page.
                if (bridge->pageGeneration_ == generation) emit bridge->commandFinished(callId, ok, text);
            },
            Qt::QueuedConnection);
    };
    // Whichever thread the dispatcher completes on, delivery to the page goes through the queued
    // call above.
    dispatcher_.dispatch(command.toStdString(), argsJson.toStdString(), answer);
}

}  // namespace tq5
