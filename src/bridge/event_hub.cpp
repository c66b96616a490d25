/*
 * Keeps the table of event listeners and turns emits from any thread into queued Qt signals on the
 * hub's own thread. One mutex guards the listener map, the id counter and the closed flag.
 * emitEvent checks the name and serialises the payload before it takes the lock, then drops events
 * nobody listens to. close makes every later emit fail, while clearListeners only empties the
 * table.
 */
#include "bridge/event_hub.h"

#include <QMetaObject>

#include <algorithm>
#include <cctype>

namespace tq5 {

bool EventHub::isValidEventName(const std::string& event) {
    // An empty name is rejected, and each byte is tested as unsigned char so non-ASCII bytes never
    // reach isalnum as negative values; "song:ended" passes, "a b" fails on the space.
    return !event.empty() && std::all_of(event.begin(), event.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
    });
}

std::optional<std::string> EventHub::emitEvent(const std::string& event, const Json& payload) {
    if (!isValidEventName(event))
        return "invalid event name `" + event + "`: use letters, digits, '-', '/', ':' and '_'";
    std::string payloadText;
    try {
        // dump throws on a string that is not valid UTF-8, and that is reported as an error
        // instead of escaping the call.
        payloadText = payload.dump();
    } catch (const Json::exception& error) {
        return std::string("the payload cannot be written as JSON: ") + error.what();
    }

    const std::lock_guard lock(mutex_);
    if (closed_) return "the application is shutting down";
    const auto found = listeners_.find(event);
    // An event with no entry, or whose listeners were all removed, is dropped and still counts as
    // success.
    if (found == listeners_.end() || found->second.empty()) return std::nullopt;
    // The lambda owns QString copies of the name and payload, so the queued delivery refers to
    // nothing of the caller's.
    QMetaObject::invokeMethod(
        this,
        [this, name = QString::fromStdString(event), text = QString::fromStdString(payloadText)] {
            emit delivered(name, text);
        },
        Qt::QueuedConnection);
    return std::nullopt;
}

std::uint64_t EventHub::addListener(const std::string& event) {
    const std::lock_guard lock(mutex_);
    // Ids start at 1 and are never handed out twice, even after clearListeners.
    const std::uint64_t id = nextListenerId_++;
    listeners_[event].insert(id);
    return id;
}

bool EventHub::removeListener(const std::string& event, std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    const auto found = listeners_.find(event);
    // An emptied set stays in the map, which is why emitEvent also checks for an empty set.
    return found != listeners_.end() && found->second.erase(id) > 0;
}

void EventHub::clearListeners() {
    const std::lock_guard lock(mutex_);
    listeners_.clear();
}

void EventHub::close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
}

}  // namespace tq5
