// The object the page talks to: JSON text in and out, and calls from any document but the application's refused.
#include "bridge/command_table.h"
#include "bridge/event_facility.h"
#include "bridge/permission_table.h"
#include "bridge/relay_commands.h"
#include "bridge/shell_bridge.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tq5 {
namespace {

class ShellBridgeTest : public ::testing::Test {
protected:
    // Registers the relay and event operations on the shared hub. The bridge's two signals record
    // each answer by id and each emitted event in arrival order.
    ShellBridgeTest() {
        EXPECT_FALSE(commands.add(relayOperations(hub)));
        EXPECT_FALSE(commands.add(eventOperations(hub, "main")));
        QObject::connect(&bridge, &ShellBridge::commandFinished, &bridge,
                         [this](int id, bool ok, const QString& text) { answers[id] = {ok, text}; });
        QObject::connect(&bridge, &ShellBridge::eventEmitted, &bridge,
                         [this](const QString& event, const QString& payload) { events.emplace_back(event, payload); });
    }

    // Sends one call and pumps events until its id has an answer. The caller's origin defaults to
    // the application's own.
    std::pair<bool, QString> invoke(int id, const QString& command, const QString& args,
                                    const QString& callerOrigin = kApplicationOrigin) {
        bridge.invoke(id, callerOrigin, command, args);
        EXPECT_TRUE(testing::processEventsUntil([&] { return answers.count(id) > 0; })) << command.toStdString();
        // If the wait gave up, operator[] inserts and returns a default (false, empty) pair, so
        // the comparison fails rather than crashing.
        return answers[id];
    }

    static inline const QString kApplicationOrigin = "tq5://app";
    bool showsApplication = true;
    EventHub hub;
    CommandTable commands;
    PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    Dispatcher dispatcher{commands, permissions, guiContext};
    // The bridge asks this lambda whether the window shows the application, so a test can change
    // showsApplication between calls.
    ShellBridge bridge{dispatcher, hub, [this] { return showsApplication; }, kApplicationOrigin};
    std::map<int, std::pair<bool, QString>> answers;
    std::vector<std::pair<QString, QString>> events;
};

TEST_F(ShellBridgeTest, ResultsAndPayloadsCrossAsExactJsonText) {
    const auto listened = invoke(1, "event.listen", R"({"event":"ctl-commands"})");
    ASSERT_TRUE(listened.first) << listened.second.toStdString();
    // The listen answer is the JSON text of the new listener's id, 1 for the first listener.
    EXPECT_EQ(listened.second.toULongLong(), 1u);

    const auto relayed =
        invoke(2, "send_ctl_commands", R"({"column":3,"commands":["001-019"],"timestamp":18446744073709551615})");
    EXPECT_EQ(relayed, std::make_pair(true, QString("null")));
    // The event is waited for separately from the answer, because it may arrive after it.
    ASSERT_TRUE(testing::processEventsUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events.front(),
              std::make_pair(QString("ctl-commands"),
                             QString(R"({"column":3,"commands":["001-019"],"timestamp":18446744073709551615})")));

    EXPECT_EQ(invoke(3, "send_ctl_commands", R"({"column":-1,"commands":[],"timestamp":1})"),
              std::make_pair(false, QString("Invalid argument `column` for command send_ctl_commands: expected an "
                                            "unsigned 32-bit integer")));
}

TEST_F(ShellBridgeTest, ArgumentsNestedTooDeeplyAreRefusedBeforeAnythingRuns) {
    ASSERT_TRUE(invoke(1, "event.listen", R"({"event":"water-sync"})").first);
    // The argument record is the first level; syncData's lists nest inside it.
    const auto syncDataNested = [](int depth) {
        const auto lists = std::size_t(depth - 1);
        return std::string(lists, '[') + std::string(lists, ']');
    };
    const QString refusal = "Invalid arguments for command send_water_sync: nested deeper than 256 levels";
    const std::vector<std::pair<int, bool>> cases = {
        {kMaxArgumentDepth - 1, true}, {kMaxArgumentDepth, true}, {kMaxArgumentDepth + 1, false}, {60000, false}};
    std::vector<std::pair<QString, QString>> expectedEvents;
    int id = 1;
    for (const auto& [depth, accepted] : cases) {
        SCOPED_TRACE(depth);
        const std::string syncData = syncDataNested(depth);
        // ++id starts these calls at id 2, since id 1 went to the listen call.
        const auto answer = invoke(++id, "send_water_sync",
                                   QString::fromStdString(R"({"syncData":)" + syncData + R"(,"timestamp":7})"));
        EXPECT_EQ(answer, std::make_pair(accepted, accepted ? QString("null") : refusal));
        // Only accepted depths expect an event. Refused ones must emit nothing.
        if (accepted)
            expectedEvents.emplace_back("water-sync",
                                        QString::fromStdString(R"({"sync_data":)" + syncData + R"(,"timestamp":7})"));
    }
    ASSERT_TRUE(testing::processEventsUntil([&] { return events.size() >= expectedEvents.size(); }));
    // Runs any remaining queued work, so an event from a refused call would be recorded before the
    // comparison.
    testing::flushQueuedEvents();
    EXPECT_EQ(events, expectedEvents);
}

TEST_F(ShellBridgeTest, CallsAreAcceptedOnlyFromTheApplicationsOwnDocumentBeforeDispatch) {
    ASSERT_TRUE(invoke(1, "event.listen", R"({"event":"status-update"})").first);
    struct Caller {
        std::string what;
        bool windowShowsApplication;
        QString origin;
        bool accepted;
    };
    // The origin must match exactly. The text null, a longer host that begins like the
    // application's origin, and an empty origin are all refused. The right origin is also refused
    // while the window shows another address, so both checks must pass.
    const std::vector<Caller> callers = {
        {"the application's page", true, kApplicationOrigin, true},
        {"an error page left at an application address", true, "null", false},
        {"a document of a look-alike origin", true, "tq5://app.example", false},
        {"a document that reports no origin", true, "", false},
        {"the application's origin while the window shows another address", false, kApplicationOrigin, false},
    };
    const auto refused = std::make_pair(false, ShellBridge::refusalForForeignOrigin());
    int id = 1;
    for (const Caller& caller : callers) {
        SCOPED_TRACE(caller.what);
        showsApplication = caller.windowShowsApplication;
        // Only the first caller is accepted, so exactly one event is expected below.
        EXPECT_EQ(invoke(++id, "send_status_update", R"({"message":"hi","timestamp":1})", caller.origin),
                  caller.accepted ? std::make_pair(true, QString("null")) : refused);
        // Refused before the name is looked up, too.
        if (!caller.accepted) EXPECT_EQ(invoke(++id, "no_such_command", "{}", caller.origin), refused);
    }
    ASSERT_TRUE(testing::processEventsUntil([&] { return !events.empty(); }));
    testing::flushQueuedEvents();
    // Exactly one status-update event, from the accepted caller.
    EXPECT_EQ(events, (std::vector<std::pair<QString, QString>>{
                          {"status-update", R"({"message":"hi","timestamp":1})"}}));
    EXPECT_EQ(ShellBridge::refusalForForeignOrigin(),
              "Permission denied: calls are accepted only from the application's own page");
}

TEST_F(ShellBridgeTest, AnswersMeantForAReplacedPageAreDropped) {
    // Holds the completion of the open dialog.ask, so the test decides when the call is answered
    // and whether that happens before or after a page change.
    Completion pendingAnswer;
    // A GUI-thread dialog.ask that keeps its completion instead of answering, so the call stays
    // open.
    ASSERT_FALSE(commands.add({{"dialog.ask", {}, RunsOn::GuiThread,
                                [&pendingAnswer](const Json&, const Completion& done) { pendingAnswer = done; }}}));
    bridge.invoke(1, kApplicationOrigin, "dialog.ask", "{}");
    ASSERT_TRUE(testing::processEventsUntil([&] { return static_cast<bool>(pendingAnswer); }));

    bridge.startNewPage();  // the page reloads while the box is open
    // This answer belongs to the page that existed before startNewPage, so it must not be
    // delivered under id 1.
    pendingAnswer(CommandOutcome::success(true));
    testing::flushQueuedEvents();
    EXPECT_EQ(answers.count(1), 0u);

    // Cleared so the wait below sees only the new call's completion.
    pendingAnswer = nullptr;
    bridge.invoke(1, kApplicationOrigin, "dialog.ask", "{}");  // the new page's first call reuses the id
    ASSERT_TRUE(testing::processEventsUntil([&] { return static_cast<bool>(pendingAnswer); }));
    pendingAnswer(CommandOutcome::success(false));
    ASSERT_TRUE(testing::processEventsUntil([&] { return answers.count(1) > 0; }));
    // The new page gets its own answer for the reused id: success, with the JSON text false.
    EXPECT_EQ(answers[1], std::make_pair(true, QString("false")));
}

}  // namespace
}  // namespace tq5
