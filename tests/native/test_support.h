#pragma once

#include "bridge/dispatcher.h"
#include "bridge/event_sink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tq5::testing {

// Records emitted events; fails every emit with `failure` when one is set.
class RecordingSink : public EventSink {
public:
    std::optional<std::string> failure;

    std::optional<std::string> emitEvent(const std::string& event, const Json& payload) override {
        const std::lock_guard lock(mutex_);
        if (failure) return failure;
        events_.emplace_back(event, payload.dump());
        return std::nullopt;
    }

    std::vector<std::pair<std::string, std::string>> events() {
        const std::lock_guard lock(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> events_;
};

// Runs the event loop until `done` holds or five seconds pass; answers whether it held.
inline bool processEventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Delivers everything already queued for this thread.
inline void flushQueuedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Dispatches one call and waits for its outcome, keeping the event loop running.
inline CommandOutcome dispatchAndWait(Dispatcher& dispatcher, const std::string& name, const std::string& argsText) {
    auto promise = std::make_shared<std::promise<CommandOutcome>>();
    auto future = promise->get_future();
    dispatcher.dispatch(name, argsText, [promise](CommandOutcome outcome) { promise->set_value(std::move(outcome)); });
    const bool answered =
        processEventsUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return answered ? future.get() : CommandOutcome::failure("no answer within five seconds");
}

}  // namespace tq5::testing
