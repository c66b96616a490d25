// The relay commands through the real dispatcher: payload shapes and field order, exact
// 64-bit timestamps, error texts, and arguments rejected before anything is emitted.
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/permission_table.h"
#include "bridge/relay_commands.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tq5 {
namespace {

using testing::dispatchAndWait;
using testing::RecordingSink;

class RelayCommandsTest : public ::testing::Test {
protected:
    // The relays emit through sink, which records each event name with its payload text and can be
    // set to fail.
    RelayCommandsTest() { EXPECT_FALSE(commands.add(relayOperations(sink))); }

    CommandOutcome call(const std::string& name, const std::string& argsText) {
        return dispatchAndWait(dispatcher, name, argsText);
    }

    RecordingSink sink;
    CommandTable commands;
    PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    Dispatcher dispatcher{commands, permissions, guiContext};
};

// One relay call: the command, its JSON arguments, and the event name and payload text the sink
// should record.
struct RelayCase {
    std::string command;
    std::string args;
    std::string event;
    std::string payload;  // as written out, so field order counts
};

TEST_F(RelayCommandsTest, EachRelayEmitsItsEventWithPayloadFieldsInOrderAndAnswersNull) {
    // Arguments come in any order with camelCase names. The payload uses snake_case keys in a
    // fixed order, alphabetical in every case here (column, commands, timestamp). Nested values
    // keep the caller's order: syncData {"z":1,"a":…} stays z before a. 4294967295, the largest
    // unsigned 32-bit value, passes through. Relays that take only a timestamp emit the bare
    // number as the payload.
    const std::vector<RelayCase> cases = {
        {"send_ctl_commands", R"({"timestamp":1700000000000,"commands":["001-019","017-FF0000"],"column":12})",
         "ctl-commands", R"({"column":12,"commands":["001-019","017-FF0000"],"timestamp":1700000000000})"},
        {"send_ctl_commands", R"({"column":0,"commands":[],"timestamp":1})", "ctl-commands",
         R"({"column":0,"commands":[],"timestamp":1})"},
        {"send_ctl_commands", R"({"column":4294967295,"commands":["099-001"],"timestamp":2})", "ctl-commands",
         R"({"column":4294967295,"commands":["099-001"],"timestamp":2})"},
        {"send_water_sync", R"({"syncData":null,"timestamp":5})", "water-sync", R"({"sync_data":null,"timestamp":5})"},
        {"send_water_sync", R"({"timestamp":5,"syncData":{"z":1,"a":[true,"x"]}})", "water-sync",
         R"({"sync_data":{"z":1,"a":[true,"x"]},"timestamp":5})"},
        {"send_wave_animation", R"({"timestamp":7,"waveData":{"b":2,"a":1}})", "wave-animation",
         R"({"wave_data":{"b":2,"a":1},"timestamp":7})"},
        {"send_water_cell_update", R"({"cellData":[1,2.5,"c"],"timestamp":8})", "water-cell-update",
         R"({"cell_data":[1,2.5,"c"],"timestamp":8})"},
        {"update_playback_state", R"({"isPlaying":true,"timestamp":9})", "playback-state",
         R"({"is_playing":true,"timestamp":9})"},
        {"send_performance_mode", R"({"mode":"low","timestamp":10})", "performance-mode",
         R"({"mode":"low","timestamp":10})"},
        {"send_status_update", R"({"message":"Ready ✅","timestamp":11})", "status-update",
         R"({"message":"Ready ✅","timestamp":11})"},
        {"send_fps_hover", R"({"hovering":false,"timestamp":12})", "fps-hover", R"({"hovering":false,"timestamp":12})"},
        {"send_audio_ended", R"({"timestamp":1700000000123})", "audio-ended", "1700000000123"},
        {"send_stop_playback", R"({"timestamp":14})", "stop-playback", "14"},
        {"send_reset_animation", R"({"timestamp":15})", "reset-animation", "15"},
    };
    for (const RelayCase& relay : cases) {
        SCOPED_TRACE(relay.command + " " + relay.args);
        // Counting before the call lets each case check that exactly one new event was added.
        const auto before = sink.events().size();
        const CommandOutcome outcome = call(relay.command, relay.args);
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        // Every relay answers null on success.
        EXPECT_TRUE(outcome.value().is_null());
        const auto events = sink.events();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().first, relay.event);
        EXPECT_EQ(events.back().second, relay.payload);
    }
}

TEST_F(RelayCommandsTest, EventsFollowTheOrderOfTheCallsEvenInABurst) {
    constexpr int kCalls = 2000;
    // Dispatches 2000 calls without waiting for answers. Each call carries its own column number,
    // so the recorded order can be checked.
    for (int column = 0; column < kCalls; ++column) {
        dispatcher.dispatch("send_ctl_commands",
                            R"({"column":)" + std::to_string(column) + R"(,"commands":["001-019"],"timestamp":1})",
                            [](CommandOutcome) {});
    }
    // Waits for the dispatcher's workers to finish before reading the sink, instead of pumping the
    // event loop as the other tests do.
    dispatcher.waitForWorkers();
    const auto events = sink.events();
    ASSERT_EQ(events.size(), static_cast<size_t>(kCalls));
    for (int column = 0; column < kCalls; ++column) {
        // Event n must carry column n. ASSERT stops at the first event out of order instead of
        // reporting up to 2000 failures.
        ASSERT_EQ(events[column].second, R"({"column":)" + std::to_string(column) + R"(,"commands":["001-019"],"timestamp":1})")
            << "event " << column << " out of order";
    }
}

TEST_F(RelayCommandsTest, TimestampsBeyondDoublePrecisionAreCarriedExactly) {
    // 9007199254740993 is 2^53+1, the first integer a double cannot hold exactly.
    // 18446744073709551615 is the largest unsigned 64-bit value, and 12345678901234567890 is above
    // the signed 64-bit range. Matching the payload text shows the timestamp never passed through
    // a double or a signed integer.
    for (const std::string timestamp : {"9007199254740993", "18446744073709551615", "12345678901234567890"}) {
        SCOPED_TRACE(timestamp);
        ASSERT_TRUE(call("send_ctl_commands", R"({"column":1,"commands":[],"timestamp":)" + timestamp + "}").ok());
        EXPECT_EQ(sink.events().back().second, R"({"column":1,"commands":[],"timestamp":)" + timestamp + "}");
        // The same values are checked in the bare-number payload of a timestamp-only relay.
        ASSERT_TRUE(call("send_stop_playback", R"({"timestamp":)" + timestamp + "}").ok());
        EXPECT_EQ(sink.events().back().second, timestamp);
    }
}

TEST_F(RelayCommandsTest, AFailedEmitAnswersTheRelaysErrorTextAndTheEmittersError) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"send_water_sync", "Failed to emit water sync: listener gone"},
        {"send_ctl_commands", "Failed to emit CTL commands: listener gone"},
        {"send_wave_animation", "Failed to emit wave animation: listener gone"},
        {"send_water_cell_update", "Failed to emit water cell update: listener gone"},
        {"update_playback_state", "Failed to emit playback state: listener gone"},
        {"send_performance_mode", "Failed to emit performance mode: listener gone"},
        {"send_status_update", "Failed to emit status update: listener gone"},
        {"send_fps_hover", "Failed to emit FPS hover: listener gone"},
        {"send_audio_ended", "Failed to emit audio ended: listener gone"},
        {"send_stop_playback", "Failed to emit stop playback: listener gone"},
        {"send_reset_animation", "Failed to emit reset animation: listener gone"},
    };
    // Requires one expected text per relay command, so a relay added without an entry here fails
    // this check.
    ASSERT_EQ(expected.size(), relayCommands().size());
    // With failure set, the sink's emit fails with this text, which the relay places after its own
    // prefix.
    sink.failure = "listener gone";
    // One record holding every field any relay reads. Each call must get past argument checks to
    // reach the failing emit, so the fields a relay does not use are ignored.
    const std::string anyArgs =
        R"({"syncData":1,"column":1,"commands":[],"waveData":1,"cellData":1,"isPlaying":true,"mode":"m",)"
        R"("message":"m","hovering":true,"timestamp":1})";
    for (const auto& [command, error] : expected) {
        SCOPED_TRACE(command);
        const CommandOutcome outcome = call(command, anyArgs);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), error);
    }
}

TEST_F(RelayCommandsTest, WrongOrMissingArgumentsAreRejectedBeforeAnythingIsEmitted) {
    // The expected-type wording shared by the error texts below.
    const std::string u32 = "an unsigned 32-bit integer";
    const std::string u64 = "an unsigned 64-bit integer";
    // A null column counts as missing, not as invalid. -1, 2^32, 1.5 and the text "3" are all
    // refused as not an unsigned 32-bit integer. 1e3 is refused although its value is whole, so a
    // timestamp must be an integer literal. 18446744073709551616 is one past the 64-bit range. An
    // array, broken text, an empty string, or a record followed by more text is refused as a whole
    // before any field is read.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"send_ctl_commands", R"({"commands":[],"timestamp":1})", "Missing argument `column` for command send_ctl_commands"},
        {"send_ctl_commands", R"({"column":-1,"commands":[],"timestamp":1})",
         "Invalid argument `column` for command send_ctl_commands: expected " + u32},
        {"send_ctl_commands", R"({"column":4294967296,"commands":[],"timestamp":1})",
         "Invalid argument `column` for command send_ctl_commands: expected " + u32},
        {"send_ctl_commands", R"({"column":1.5,"commands":[],"timestamp":1})",
         "Invalid argument `column` for command send_ctl_commands: expected " + u32},
        {"send_ctl_commands", R"({"column":"3","commands":[],"timestamp":1})",
         "Invalid argument `column` for command send_ctl_commands: expected " + u32},
        {"send_ctl_commands", R"({"column":null,"commands":[],"timestamp":1})",
         "Missing argument `column` for command send_ctl_commands"},
        {"send_ctl_commands", R"({"column":1,"commands":"001-019","timestamp":1})",
         "Invalid argument `commands` for command send_ctl_commands: expected a list of texts"},
        {"send_ctl_commands", R"({"column":1,"commands":["001-019",7],"timestamp":1})",
         "Invalid argument `commands` for command send_ctl_commands: expected a list of texts"},
        {"send_ctl_commands", R"({"column":1,"commands":[]})", "Missing argument `timestamp` for command send_ctl_commands"},
        {"send_audio_ended", R"({"timestamp":-5})", "Invalid argument `timestamp` for command send_audio_ended: expected " + u64},
        {"send_audio_ended", R"({"timestamp":1e3})", "Invalid argument `timestamp` for command send_audio_ended: expected " + u64},
        {"send_audio_ended", R"({"timestamp":18446744073709551616})",
         "Invalid argument `timestamp` for command send_audio_ended: expected " + u64},
        {"update_playback_state", R"({"isPlaying":"true","timestamp":1})",
         "Invalid argument `isPlaying` for command update_playback_state: expected a boolean"},
        {"send_performance_mode", R"({"mode":5,"timestamp":1})",
         "Invalid argument `mode` for command send_performance_mode: expected a text"},
        {"send_water_sync", R"({"timestamp":1})", "Missing argument `syncData` for command send_water_sync"},
        {"send_status_update", "[1,2]", "Invalid arguments for command send_status_update: expected a record of named arguments"},
        {"send_status_update", "{not json", "Invalid arguments for command send_status_update: not JSON"},
        {"send_status_update", "", "Invalid arguments for command send_status_update: not JSON"},
        {"send_status_update", R"({"status":"ok"} {})", "Invalid arguments for command send_status_update: not JSON"},
    };
    for (const auto& [command, args, error] : cases) {
        SCOPED_TRACE(command + " " + args);
        const CommandOutcome outcome = call(command, args);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), error);
    }
    // None of the rejected calls emitted anything, so validation finishes before the emit.
    EXPECT_TRUE(sink.events().empty());
}

TEST_F(RelayCommandsTest, NamesOutsideTheTableAreRejected) {
    // Names must match exactly, with no case folding or trimming. write_crash_log and
    // update_particles_gpu are permitted by the table but not registered in this fixture, so they
    // get the unknown-command text rather than a permission refusal.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Send_ctl_commands", "Unknown command: Send_ctl_commands"},
        {"send_ctl_commands ", "Unknown command: send_ctl_commands "},
        {"", "Unknown command: "},
        {"run_shell", "Unknown command: run_shell"},
        // Part of the command interface, but not built into this shell yet.
        {"write_crash_log", "Unknown command: write_crash_log"},
        {"update_particles_gpu", "Unknown command: update_particles_gpu"},
    };
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        // One argument record serves every case, so only the name differs between them.
        const CommandOutcome outcome = call(name, R"({"timestamp":1,"content":"x"})");
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), error);
    }
    EXPECT_TRUE(sink.events().empty());
}

}  // namespace
}  // namespace tq5
