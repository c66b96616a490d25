// The FFmpeg commands against a stand-in program: finding FFmpeg, the command lines it is given,
// the start check, stopping by "q" within the limit, the one recording slot, and conversion.
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/permission_table.h"
#include "ffmpeg_recorder/ffmpeg_process.h"
#include "ffmpeg_recorder/ffmpeg_recorder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tq5 {
namespace {

using testing::dispatchAndWait;
using testing::processEventsUntil;

// Each test gets its own scratch folder, a recorder registered in the command table, and a
// dispatcher over that table. Members are built in declaration order, so the dispatcher comes
// after the table and permissions it is given.
class FfmpegRecorderTest : public ::testing::Test {
protected:
    FfmpegRecorderTest() {
        // The environment is process-wide, so values left by an earlier test are cleared or reset
        // before any run. FfmpegProcessTest, for example, sets flood mode and TQ5_STUB_FLOOD.
        for (const char* name : {"TQ5_STUB_VERSION_EXIT", "TQ5_STUB_EXIT", "TQ5_STUB_FLOOD"}) qunsetenv(name);
        // The stub program appends each run's arguments to this log and exits once the release
        // file exists.
        qputenv("TQ5_STUB_LOG", scratchPath("runs.txt").toUtf8());
        qputenv("TQ5_STUB_RELEASE", scratchPath("release").toUtf8());
        qputenv("TQ5_STUB_MODE", "record");
        EXPECT_FALSE(commands.add(recorder.operations()));
    }

    QString scratchPath(const QString& name) const { return QDir(scratch.path()).filePath(name); }

    // Waits for the dispatcher's answer, so each call returns only after the command has finished.
    CommandOutcome call(const std::string& name, const Json& args = Json::object()) {
        return dispatchAndWait(dispatcher, name, args.dump());
    }

    Json recordingArgs(const QString& outputPath) const {
        return {{"outputPath", outputPath.toStdString()}, {"width", 640}, {"height", 360}, {"fps", 25}};
    }

    bool isRecording() {
        const CommandOutcome status = call("check_recording_status");
        EXPECT_TRUE(status.ok()) << status.error();
        // The status command answers a JSON boolean.
        return status.value().get<bool>();
    }

    // The arguments of every run of the stand-in other than the "-version" probes.
    std::vector<QStringList> runs() const {
        QFile log(scratchPath("runs.txt"));
        if (!log.open(QIODevice::ReadOnly)) return {};
        std::vector<QStringList> result;
        // Each run ends with "--end--" and a line break. Splitting on that and skipping empty
        // parts gives one block of lines per run.
        for (const QString& run : QString::fromUtf8(log.readAll()).split("--end--\n", Qt::SkipEmptyParts)) {
            QStringList arguments = run.split('\n');
            arguments.removeLast();  // after the final line break
            // Several commands probe with -version. Dropping those runs leaves only the launches a
            // test means to count.
            if (!arguments.contains("-version")) result.push_back(arguments);
        }
        return result;
    }

    QTemporaryDir scratch;
    QStringList candidates{QString(TQ5_FFMPEG_STUB)};
    // The lambda reads candidates at each search, so a test may change the list between calls.
    // Capture uses X11 display :42, which shows up as "-i :42".
    FfmpegRecorder recorder{[this] { return candidates; }, x11Capture(":42")};
    CommandTable commands;
    PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    // Declared last, so it is built after, and destroyed before, the objects it refers to.
    Dispatcher dispatcher{commands, permissions, guiContext};
};

TEST_F(FfmpegRecorderTest, FfmpegIsTheFirstCandidateThatAnswersVersion) {
    EXPECT_TRUE(call("initialize_ffmpeg").ok());
    // The same text comes back for a missing program and for one whose -version exits non-zero.
    const std::string missing = "Failed to download FFmpeg: FFmpeg failed to install, please install manually.";
    candidates = {scratchPath("no-such-program")};
    EXPECT_EQ(call("initialize_ffmpeg").error(), missing);
    // A failing first entry is skipped; the second one answers -version and is chosen.
    candidates << QString(TQ5_FFMPEG_STUB);
    EXPECT_TRUE(call("initialize_ffmpeg").ok());
    qputenv("TQ5_STUB_VERSION_EXIT", "1");
    // With the probe failing, every command that needs FFmpeg returns the install error.
    for (const char* command : {"initialize_ffmpeg", "start_ffmpeg_recording", "convert_webm_to_mp4"}) {
        const Json args = std::string(command) == "start_ffmpeg_recording" ? recordingArgs(scratchPath("a.mp4"))
                                                                            : Json{{"webmPath", "/x.webm"}};
        EXPECT_EQ(call(command, args).error(), missing) << command;
    }
    // Only -version probes ran, so no command got as far as a real launch.
    EXPECT_TRUE(runs().empty());
}

TEST_F(FfmpegRecorderTest, ARecordingRunsUntilStopSendsQAndTheSlotHoldsOnlyOne) {
    const QString output = scratchPath("take 1.mp4");
    EXPECT_FALSE(isRecording());
    // Two starts at once: the slot is reserved by the first check, so exactly one runs.
    std::vector<CommandOutcome> starts;
    // Both dispatches are queued before any event is processed, so they compete for the one slot.
    for (int start = 0; start < 2; ++start)
        dispatcher.dispatch("start_ffmpeg_recording", recordingArgs(output).dump(),
                            [&starts](CommandOutcome outcome) { starts.push_back(std::move(outcome)); });
    ASSERT_TRUE(processEventsUntil([&] { return starts.size() == 2; }));
    // Exactly one of the two starts succeeded.
    EXPECT_NE(starts[0].ok(), starts[1].ok());
    for (const CommandOutcome& start : starts)
        if (!start.ok()) EXPECT_EQ(start.error(), "Recording already in progress");
    EXPECT_TRUE(isRecording());
    EXPECT_EQ(call("start_ffmpeg_recording", recordingArgs(output)).error(), "Recording already in progress");

    ASSERT_EQ(runs().size(), 1U);
    // Width, height and fps come from recordingArgs (640, 360, 25). No audio device was given, so
    // no audio input or sound settings appear.
    EXPECT_EQ(runs()[0].join(' '),
              "-loglevel level+info -f x11grab -framerate 25 -i :42 -vf scale=640:360 -c:v libx264 -preset ultrafast "
              "-crf 18 -pix_fmt yuv420p -y file:" + output);

    const CommandOutcome stopped = call("stop_ffmpeg_recording");
    EXPECT_TRUE(stopped.ok()) << stopped.error();
    EXPECT_FALSE(isRecording());
    // A second stop finds the slot empty.
    EXPECT_EQ(call("stop_ffmpeg_recording").error(), "No recording in progress");
}

TEST_F(FfmpegRecorderTest, AStartFailsWhenFfmpegEndsWithinTheFirstSecondOrThePathIsRelative) {
    const std::string died =
        "FFmpeg failed to start. Check if screen recording permission is granted and the output path is writable.";
    qputenv("TQ5_STUB_MODE", "exit");
    // In exit mode the program ends at once with code 1, which the start check reports as a failed
    // start.
    qputenv("TQ5_STUB_EXIT", "1");
    EXPECT_EQ(call("start_ffmpeg_recording", recordingArgs(scratchPath("a.mp4"))).error(), died);
    // The relative "-i.mp4" is refused before any launch, so the log holds only the exit-mode run.
    const CommandOutcome relative = call("start_ffmpeg_recording", recordingArgs("-i.mp4"));
    EXPECT_EQ(relative.error().rfind("Failed to start FFmpeg: the output path is not absolute: -i.mp4. Make sure", 0),
              0U) << relative.error();
    EXPECT_EQ(runs().size(), 1U);
    // Neither failure kept the slot.
    EXPECT_FALSE(isRecording());
    // Restored so that a normal start and stop still work after both failures.
    qputenv("TQ5_STUB_MODE", "record");
    qputenv("TQ5_STUB_EXIT", "0");
    EXPECT_TRUE(call("start_ffmpeg_recording", recordingArgs(scratchPath("a.mp4"))).ok());
    EXPECT_TRUE(call("stop_ffmpeg_recording").ok());
}

TEST_F(FfmpegRecorderTest, AStopThatHadToKillOrAFailingExitIsAnError) {
    struct Case {
        const char* mode;
        const char* exitCode;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"deaf", "0", "FFmpeg did not finish the recording within 2 s and was killed; the file may be incomplete"},
        {"record", "3", "FFmpeg recording exited with error code: Some(3)"},
    };
    for (const Case& stop : cases) {
        SCOPED_TRACE(stop.mode);
        qputenv("TQ5_STUB_MODE", stop.mode);
        qputenv("TQ5_STUB_EXIT", stop.exitCode);
        ASSERT_TRUE(call("start_ffmpeg_recording", recordingArgs(scratchPath("a.mp4"))).ok());
        EXPECT_EQ(call("stop_ffmpeg_recording").error(), stop.error);
        // Both failing stops still free the slot.
        EXPECT_FALSE(isRecording());
    }
}

TEST_F(FfmpegRecorderTest, ARecordingThatEndsByItselfIsNoLongerReportedAsRecording) {
    ASSERT_TRUE(call("start_ffmpeg_recording", recordingArgs(scratchPath("a.mp4"))).ok());
    QFile release(scratchPath("release"));
    // Creating the release file makes the program exit with the default code 0, since the fixture
    // unset TQ5_STUB_EXIT.
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    // The status turns false without any stop command.
    EXPECT_TRUE(processEventsUntil([&] { return !isRecording(); }));
    // The stop still collects it, and it ended well.
    EXPECT_TRUE(call("stop_ffmpeg_recording").ok());
    EXPECT_EQ(call("stop_ffmpeg_recording").error(), "No recording in progress");
}

TEST_F(FfmpegRecorderTest, ConversionWritesTheMp4BesideTheWebmAndReportsFailures) {
    qputenv("TQ5_STUB_MODE", "exit");
    // The double extension shows that only the last ".webm" is replaced. Exit mode with no exit
    // code set makes the conversion end with 0.
    const QString webm = scratchPath("-clip.webm.webm");
    QFile file(webm);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const CommandOutcome converted = call("convert_webm_to_mp4", {{"webmPath", webm.toStdString()}});
    ASSERT_TRUE(converted.ok()) << converted.error();
    EXPECT_EQ(converted.value(), scratchPath("-clip.webm.mp4").toStdString());
    ASSERT_EQ(runs().size(), 1U);
    // mid(2, 2) skips the two-word launch prefix to reach the input arguments.
    EXPECT_EQ(runs()[0].mid(2, 2), QStringList({"-i", "file:" + webm}));
    EXPECT_EQ(runs()[0].last(), "file:" + scratchPath("-clip.webm.mp4"));

    // Exit code 2 makes the next conversion fail with that code.
    qputenv("TQ5_STUB_EXIT", "2");
    EXPECT_EQ(call("convert_webm_to_mp4", {{"webmPath", webm.toStdString()}}).error(),
              "FFmpeg conversion exited with error code: Some(2)");
    const std::string missing = scratchPath("missing.webm").toStdString();
    // A missing file and a relative path are refused without a launch. The log therefore ends with
    // two runs: the success and the code-2 failure.
    EXPECT_EQ(call("convert_webm_to_mp4", {{"webmPath", missing}}).error(), "WebM file not found: " + missing);
    EXPECT_EQ(call("convert_webm_to_mp4", {{"webmPath", "clip.webm"}}).error(),
              "Failed to start FFmpeg conversion: the WebM path is not absolute: clip.webm");
    // The failing conversions left the source WebM in place.
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(runs().size(), 2U);
}

// Uses FfmpegProcess directly, outside the fixture, so it sets its own environment. Unsetting
// TQ5_STUB_LOG keeps the program from writing a log.
TEST(FfmpegProcessTest, OutputIsReadAsItArrivesKeepingOnlyItsEnd) {
    qputenv("TQ5_STUB_MODE", "flood");
    // Four million bytes go to each of the two streams.
    qputenv("TQ5_STUB_FLOOD", "4000000");
    qunsetenv("TQ5_STUB_LOG");
    FfmpegProcess process(nullptr);
    process.launch(TQ5_FFMPEG_STUB, {});
    // Pumping events until the process stops lets the process object read both pipes while output
    // is still arriving.
    ASSERT_TRUE(processEventsUntil([&] { return process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(process.exitCode(), 0);
    // Nothing is left waiting in the pipes' buffers; only the tail is kept.
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
    // The kept output is capped at kTailBytes and ends with the final "END\n".
    EXPECT_EQ(process.outputTail().size(), FfmpegProcess::kTailBytes);
    EXPECT_TRUE(process.outputTail().endsWith("END\n"));
}

}  // namespace
}  // namespace tq5
