#pragma once

#include "bridge/event_sink.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace tq5 {

// Native events on their way to the page. Any thread may emit; delivery is queued to the
// hub's (GUI) thread, so the events of one task arrive in the order they were emitted.
// Only events somebody listens to are delivered.
class EventHub : public QObject, public EventSink {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<std::string> emitEvent(const std::string& event, const Json& payload) override;

    // Registers interest in an event and returns the listener's id.
    std::uint64_t addListener(const std::string& event);
    // Returns false when no such listener was registered.
    bool removeListener(const std::string& event, std::uint64_t id);
    // Forgets every listener (the page that registered them is gone).
    void clearListeners();
    // From now on every emit fails: the application is shutting down.
    void close();

    static bool isValidEventName(const std::string& event);

signals:
    void delivered(const QString& event, const QString& payloadText);

private:
    std::mutex mutex_;
    std::map<std::string, std::set<std::uint64_t>> listeners_;
    std::uint64_t nextListenerId_ = 1;
    bool closed_ = false;
};

}  // namespace tq5
