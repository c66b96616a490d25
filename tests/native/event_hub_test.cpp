// Native events: delivery to listeners in emission order, across threads, and the
// emitter's errors.
#include "bridge/event_facility.h"
#include "bridge/event_hub.h"
#include "test_support.h"

#include <QThreadPool>

#include <gtest/gtest.h>

namespace tq5 {
namespace {

using testing::processEventsUntil;

// Collects every (event, payload) pair that the hub's delivered signal carries, in arrival order.
// The hub is the connection's context object, so under Qt's automatic connection a signal raised
// on another thread is queued to the hub's thread. The tests therefore pump events before they
// read `events`.
struct Delivered {
    std::vector<std::pair<QString, QString>> events;
    explicit Delivered(EventHub& hub) {
        QObject::connect(&hub, &EventHub::delivered, &hub,
                         [this](const QString& event, const QString& payload) { events.emplace_back(event, payload); });
    }
};

TEST(EventHub, EventsOfOneTaskArriveInEmissionOrder) {
    EventHub hub;
    Delivered delivered(hub);
    hub.addListener("ctl-commands");
    // Two thousand emissions from one pool thread give queued delivery plenty of room to reorder,
    // if it could.
    constexpr int count = 2000;
    QThreadPool pool;
    pool.start([&hub] {
        for (int column = 0; column < count; ++column) hub.emitEvent("ctl-commands", Json{{"column", column}});
    });
    // waitForDone only ends the emitting. The deliveries still wait in the event queue, which
    // processEventsUntil drains.
    pool.waitForDone();
    ASSERT_TRUE(processEventsUntil([&] { return delivered.events.size() == count; }));
    // Index and column agree for every entry, so the pairs arrived in emission order. Each payload
    // is the compact JSON of its object, e.g. column 7 gives {"column":7}.
    for (int column = 0; column < count; ++column)
        ASSERT_EQ(delivered.events[column].second, QString(R"({"column":%1})").arg(column));
}

TEST(EventHub, OnlyEventsSomebodyListensToAreDelivered) {
    EventHub hub;
    Delivered delivered(hub);
    // addListener hands out a distinct id on each call, even for the same event name.
    // removeListener takes that id back and answers false for an id already removed.
    const auto first = hub.addListener("status-update");
    const auto second = hub.addListener("status-update");
    EXPECT_NE(first, second);

    EXPECT_FALSE(hub.emitEvent("water-sync", 1));  // nobody listens: succeeds, goes nowhere
    // emitEvent answers an optional error text, so false means success. The final comparison shows
    // which emits actually reached a listener.
    EXPECT_FALSE(hub.emitEvent("status-update", 2));
    EXPECT_TRUE(hub.removeListener("status-update", first));
    EXPECT_FALSE(hub.removeListener("status-update", first));
    EXPECT_FALSE(hub.emitEvent("status-update", 3));  // the second listener still hears it
    EXPECT_TRUE(hub.removeListener("status-update", second));
    EXPECT_FALSE(hub.emitEvent("status-update", 4));
    hub.addListener("fps-hover");
    // clearListeners drops the listeners of every event, so payload 5 has nobody to reach.
    hub.clearListeners();
    EXPECT_FALSE(hub.emitEvent("fps-hover", 5));

    // Only payloads 2 and 3 had a listener when they were emitted, so 1, 4 and 5 must not appear.
    testing::flushQueuedEvents();
    const std::vector<std::pair<QString, QString>> expected = {{"status-update", "2"}, {"status-update", "3"}};
    EXPECT_EQ(delivered.events, expected);
}

TEST(EventHub, EmitFailsWithTheReasonForBadNamesUnwritablePayloadsAndShutdown) {
    EventHub hub;
    hub.addListener("fine");
    const std::vector<std::pair<std::string, std::string>> badNames = {
        {"", "invalid event name ``: use letters, digits, '-', '/', ':' and '_'"},
        {"has space", "invalid event name `has space`: use letters, digits, '-', '/', ':' and '_'"},
        {"dot.ted", "invalid event name `dot.ted`: use letters, digits, '-', '/', ':' and '_'"},
    };
    // Every bad name, the empty one included, gets the same error form, and each call fails even
    // though "fine" has a listener.
    for (const auto& [name, error] : badNames) EXPECT_EQ(hub.emitEvent(name, nullptr), error);
    for (const std::string name : {"ctl-commands", "app:ready", "a/b_c", "X9"}) EXPECT_TRUE(EventHub::isValidEventName(name));

    const auto badText = hub.emitEvent("fine", std::string("\xff\xfe"));
    ASSERT_TRUE(badText);
    // rfind at position 0 checks the prefix only; the rest of the text is the JSON writer's own
    // reason.
    EXPECT_EQ(badText->rfind("the payload cannot be written as JSON: ", 0), 0u) << *badText;

    // After close, emits fail with the shutdown text even for an event that has a listener.
    hub.close();
    EXPECT_EQ(hub.emitEvent("fine", 1), std::optional<std::string>("the application is shutting down"));
}

TEST(EventFacility, PageCanListenEmitAndUnlisten) {
    EventHub hub;
    Delivered delivered(hub);
    CommandTable commands;
    // add answers a falsy value on success, as it does throughout these tests. "main" is the
    // window label the event operations act for.
    ASSERT_FALSE(commands.add(eventOperations(hub, "main")));
    const PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    Dispatcher dispatcher(commands, permissions, guiContext);
    auto call = [&](const std::string& name, const std::string& args) {
        return testing::dispatchAndWait(dispatcher, name, args);
    };

    const CommandOutcome listened = call("event.listen", R"({"event":"show-saved"})");
    ASSERT_TRUE(listened.ok()) << listened.error();
    ASSERT_TRUE(listened.value().is_number_unsigned());
    EXPECT_TRUE(call("event.emit", R"({"event":"show-saved","payload":{"name":"Song","bytes":12}})").ok());
    // An emit without a payload is delivered as the JSON text null.
    EXPECT_TRUE(call("event.emit", R"({"event":"show-saved"})").ok());
    EXPECT_TRUE(call("event.emitTo", R"({"target":"main","event":"show-saved","payload":3})").ok());
    // The target "elsewhere" is accepted, but nothing arrives here for it, as the expected list
    // shows.
    EXPECT_TRUE(call("event.emitTo", R"({"target":"elsewhere","event":"show-saved","payload":4})").ok());
    // The id from event.listen goes back verbatim as eventId, so payload 5 afterwards has no
    // listener.
    EXPECT_TRUE(call("event.unlisten", R"({"event":"show-saved","eventId":)" + listened.value().dump() + "}").ok());
    EXPECT_TRUE(call("event.emit", R"({"event":"show-saved","payload":5})").ok());

    const CommandOutcome badEmit = call("event.emit", R"({"event":"bad name","payload":1})");
    EXPECT_EQ(badEmit.error(), "Failed to emit event: invalid event name `bad name`: use letters, digits, '-', '/', ':' and '_'");
    // listen's error names the bad event but, unlike emit's, carries no hint about the allowed
    // characters.
    EXPECT_EQ(call("event.listen", R"({"event":"bad name"})").error(), "Failed to listen: invalid event name `bad name`");

    testing::flushQueuedEvents();
    const std::vector<std::pair<QString, QString>> expected = {
        {"show-saved", R"({"name":"Song","bytes":12})"}, {"show-saved", "null"}, {"show-saved", "3"}};
    EXPECT_EQ(delivered.events, expected);
}

}  // namespace
}  // namespace tq5
