#pragma once

#include "bridge/dispatcher.h"
#include "bridge/event_hub.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace tq5 {

// The object the page talks to over the web channel. Arguments, results and payloads cross
// as JSON text, so 64-bit integers reach the core exactly.
class ShellBridge : public QObject {
    Q_OBJECT
public:
    // `callerIsApplication` tells whether the page currently shown is the application's own.
    ShellBridge(Dispatcher& dispatcher, EventHub& events, std::function<bool()> callerIsApplication,
                QObject* parent = nullptr);

    // Starts one call; the answer arrives as commandFinished with the same id.
    Q_INVOKABLE void invoke(int callId, const QString& command, const QString& argsJson);

    static QString refusalForForeignOrigin();

public slots:
    // A new document replaces the page: answers to the old one's calls are dropped, so they
    // never settle the new page's calls of the same id.
    void startNewPage();

signals:
    // `ok`: `text` is the result's JSON text; otherwise it is the error text.
    void commandFinished(int callId, bool ok, const QString& text);
    void eventEmitted(const QString& event, const QString& payloadJson);

private:
    Dispatcher& dispatcher_;
    std::function<bool()> callerIsApplication_;
    std::uint64_t pageGeneration_ = 0;
};

}  // namespace tq5
