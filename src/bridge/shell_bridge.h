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
//
// Calls are accepted only from the application's own document: the window must show one of its
// addresses, and the calling document's own security origin must be `applicationOrigin`. The
// second catches a document that shows an application address without being the application,
// such as an error page (its origin is opaque, "null").
class ShellBridge : public QObject {
    Q_OBJECT
public:
    // `showsApplication` tells whether the window currently shows an address of the application.
    ShellBridge(Dispatcher& dispatcher, EventHub& events, std::function<bool()> showsApplication,
                QString applicationOrigin, QObject* parent = nullptr);

    // Starts one call from a document whose security origin is `callerOrigin` (the boot script
    // reads it before any page script runs); the answer arrives as commandFinished with the same id.
    Q_INVOKABLE void invoke(int callId, const QString& callerOrigin, const QString& command, const QString& argsJson);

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
    std::function<bool()> showsApplication_;
    const QString applicationOrigin_;
    std::uint64_t pageGeneration_ = 0;
};

}  // namespace tq5
