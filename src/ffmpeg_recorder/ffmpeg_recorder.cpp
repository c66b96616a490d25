/*
 * Runs screen recordings and WebM-to-MP4 conversions as FFmpeg processes owned by a QObject on a
 * dedicated thread, so start, stop and convert all run there in the order they were posted. Each
 * call first finds a working FFmpeg. start reserves the single recording slot and stores the
 * process once it has survived kStartCheck. stop takes the process back out, sends "q" and kills
 * FFmpeg after kStopLimit. Progress goes to standard output, and failures, with FFmpeg's last
 * output, go to standard error.
 */
#include "ffmpeg_recorder/ffmpeg_recorder.h"

#include "ffmpeg_recorder/ffmpeg_process.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace tq5 {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartCheck = 1s;  // FFmpeg alive this long counts as started
constexpr auto kStopLimit = 2s;   // how long FFmpeg may take to finish its file after "q"

// Answered by initialize, start and convert alike whenever no candidate runs.
const std::string kUnavailable = "Failed to download FFmpeg: FFmpeg failed to install, please install manually.";
const std::string kPermissionHint =
    ". Make sure screen recording permission is granted in System Preferences > Privacy & Security > Screen "
    "Recording.";
const std::string kDiedAtStart =
    "FFmpeg failed to start. Check if screen recording permission is granted and the output path is writable.";
const std::string kKilledAtStop =
    "FFmpeg did not finish the recording within 2 s and was killed; the file may be incomplete";

void report(const QString& line) {
    // Flushed after every line so a reader of this process's output sees each step as it happens.
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void reportFailure(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

void reportFailure(const std::string& line) { reportFailure(QString::fromStdString(line)); }

// What FFmpeg last wrote, for finding out why a run failed.
void reportOutput(const FfmpegProcess& process) {
    // Skipped when FFmpeg wrote nothing. The tail is decoded as UTF-8.
    if (!process.outputTail().isEmpty()) reportFailure("❌ FFmpeg output:\n" + QString::fromUtf8(process.outputTail()));
}

CommandOutcome failure(const std::string& error) { return CommandOutcome::failure(error); }

// How a finished run of `what` ("FFmpeg conversion") went wrong; nothing when it exited with 0.
std::optional<std::string> exitFailure(const QProcess& process, const std::string& what) {
    // A crash reports Qt's error text, and a normal exit with a non-zero code reports the code.
    // For example, exit code 1 gives "FFmpeg conversion exited with error code: Some(1)".
    if (process.exitStatus() == QProcess::CrashExit) return what + " failed: " + process.errorString().toStdString();
    if (process.exitCode() != 0)
        return what + " exited with error code: Some(" + std::to_string(process.exitCode()) + ")";
    return std::nullopt;
}

// Runs an action the first time only: of several signals that can settle a step, one does.
class Once {
public:
    template <typename Action>
    void operator()(Action&& action) {
        // done_ is shared, so every copy of one Once, as captured by several lambdas, runs its
        // action at most once in total.
        if (!std::exchange(*done_, true)) action();
    }

private:
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

RecordingRequest requestFrom(const Json& args) {
    RecordingRequest request;
    request.outputPath = QString::fromStdString(args["outputPath"].get<std::string>());
    request.width = args["width"].get<std::uint32_t>();
    request.height = args["height"].get<std::uint32_t>();
    request.fps = args["fps"].get<std::uint32_t>();
    // Without audioDevice the request has no sound device, so no audio input or audio codec is
    // added.
    if (hasArgument(args, "audioDevice"))
        request.audioDevice = QString::fromStdString(args["audioDevice"].get<std::string>());
    return request;
}

}  // namespace

// home_ is moved to thread_ before the thread starts, so everything posted to it runs on the
// ffmpeg thread.
FfmpegRecorder::FfmpegRecorder(std::function<QStringList()> candidates, CaptureBackend capture)
    : candidates_(std::move(candidates)), capture_(std::move(capture)), home_(new QObject) {
    thread_.setObjectName("ffmpeg");
    home_->moveToThread(&thread_);
    thread_.start();
}

FfmpegRecorder::~FfmpegRecorder() {
    // BlockingQueuedConnection waits until the lambda has run on the recorder thread, so the
    // destructor must not run on that thread itself.
    QMetaObject::invokeMethod(
        home_.get(),
        [this] {
            FfmpegProcess* recording = slot_.take();
            if (!recording || recording->state() != QProcess::Running) return;
            // A running recording is asked to quit so FFmpeg can close its file, and it is given
            // up to kStopLimit to do so.
            recording->write("q\n");
            recording->waitForFinished(std::chrono::milliseconds(kStopLimit).count());
        },
        Qt::BlockingQueuedConnection);
    home_.reset();  // deleted, with its processes, as the thread finishes
    // Quit and then wait: the destructor returns only after the thread has stopped.
    thread_.quit();
    thread_.wait();
}

void FfmpegRecorder::post(std::function<void()> body) {
    // Queued, so body runs on the recorder thread after everything posted before it.
    QMetaObject::invokeMethod(home_.get(), std::move(body), Qt::QueuedConnection);
}

void FfmpegRecorder::withFfmpeg(const Completion& done, std::function<void(const QString& program)> then) {
    // candidates_ is called anew on every call, and the probes run on home_'s thread.
    findWorkingFfmpeg(candidates_(), home_.get(), [done, then = std::move(then)](const QString& program) {
        // With no working program, then is never called.
        if (program.isEmpty()) return done(failure(kUnavailable));
        then(program);
    });
}

void FfmpegRecorder::start(const RecordingRequest& request, const Completion& done) {
    withFfmpeg(done, [this, request, done](const QString& program) {
        // The slot is reserved first and released on every failure below, so a refused start
        // leaves it free.
        if (!slot_.reserve()) return done(failure("Recording already in progress"));
        if (!QDir::isAbsolutePath(request.outputPath)) {
            slot_.release();
            return done(failure("Failed to start FFmpeg: the output path is not absolute: " +
                                request.outputPath.toStdString() + kPermissionHint));
        }
        report("🎬 Starting FFmpeg...");
        report("📁 Output path: " + request.outputPath);
        report(QString("📺 Resolution: %1x%2 @ %3fps").arg(request.width).arg(request.height).arg(request.fps));

        // Parented to home_, so the process lives on the recorder thread and is deleted with home_
        // at the latest.
        auto* process = new FfmpegProcess(home_.get());
        // One Once is shared by the three handlers below. Only the first of a spawn error, an
        // early exit or surviving kStartCheck answers done.
        Once settle;
        // Releases the slot and schedules the process for deletion before answering.
        auto fail = [this, process, done](const std::string& error) {
            slot_.release();
            process->deleteLater();
            done(failure(error));
        };
        // Only FailedToStart ends the attempt here; a crash after starting comes through finished.
        QObject::connect(process, &QProcess::errorOccurred, process, [=](QProcess::ProcessError error) mutable {
            if (error != QProcess::FailedToStart) return;
            settle([&] {
                reportFailure("❌ FFmpeg spawn error: " + process->errorString());
                fail("Failed to start FFmpeg: " + process->errorString().toStdString() + kPermissionHint);
            });
        });
        // Any exit before kStartCheck counts as dying at start. Once the check has settled, this
        // handler finds settle already used and does nothing.
        QObject::connect(process, &QProcess::finished, process, [=]() mutable {
            settle([&] {
                reportFailure(QString("❌ FFmpeg process died immediately after start"));
                reportOutput(*process);
                fail(kDiedAtStart);
            });
        });
        QObject::connect(process, &QProcess::started, process, [=, this]() mutable {
            // The timer is owned by the process, so it is dropped if the process was deleted after
            // an early failure.
            QTimer::singleShot(kStartCheck, process, [=, this]() mutable {
                settle([&] {
                    report("✅ FFmpeg process verified running");
                    // From here on, an end of its own only changes what the status answers.
                    QObject::connect(process, &QProcess::finished, process, [this, process] { slot_.markEnded(process); });
                    // The process reaches the slot only after the start check, and stop takes it
                    // from there.
                    slot_.store(process);
                    report("✅ FFmpeg recording started: " + request.outputPath);
                    report("📺 Capturing screen 0 (main display)");
                    report("🎤 Audio device: 0 (default)");
                    report("⚠️  FFmpeg captures the ENTIRE screen, not just the app window");
                    done(CommandOutcome::success());
                });
            });
        });
        // launch puts ffmpegLaunchPrefix ahead of the capture inputs, encoding settings and
        // output.
        process->launch(program,
                        recordingArguments(request, captureInputArguments(capture_, request.fps, request.audioDevice)));
    });
}

void FfmpegRecorder::stop(const Completion& done) {
    // Taking the process empties the slot, so a second stop answers "No recording in progress".
    FfmpegProcess* process = slot_.take();
    if (!process) return done(failure("No recording in progress"));
    report("🛑 Stopping FFmpeg recording...");
    // "q" on standard input is FFmpeg's request to stop and finish the file. A process that has
    // already ended gets nothing written.
    if (process->state() == QProcess::Running) {
        report("📝 Sending 'q' command to FFmpeg...");
        process->write("q\n");
    }
    report("⏳ Waiting for FFmpeg to finalize file (2s)...");

    // killed tells finish that the exit came from the kill, so the answer is kKilledAtStop rather
    // than an exit failure.
    auto killed = std::make_shared<bool>(false);
    auto finish = [process, done, killed] {
        process->deleteLater();
        if (!*killed) report("✅ FFmpeg exited gracefully");
        // For example, a kill after the limit answers kKilledAtStop, while a clean exit with code
        // 0 after "q" answers success.
        const auto error = *killed ? std::optional(kKilledAtStop) : exitFailure(*process, "FFmpeg recording");
        if (error) {
            reportFailure("❌ " + *error);
            reportOutput(*process);
            return done(failure(*error));
        }
        report("✅ FFmpeg recording stopped");
        done(CommandOutcome::success());
    };
    // The process already ended on its own during recording: finish now, since finished will not
    // fire again.
    if (process->state() == QProcess::NotRunning) return finish();
    // Both this connection and the timer below are tied to the process and go away with it after
    // finish's deleteLater.
    QObject::connect(process, &QProcess::finished, process, finish);
    // After kStopLimit a still-running FFmpeg is killed, and its finished signal then runs finish
    // with killed set.
    QTimer::singleShot(kStopLimit, process, [process, killed] {
        if (process->state() == QProcess::NotRunning) return;
        report("⚠️ FFmpeg still running after 2s, forcing kill...");
        *killed = true;
        process->kill();
    });
}

void FfmpegRecorder::convert(const QString& webmPath, const Completion& done) {
    withFfmpeg(done, [this, webmPath, done](const QString& program) {
        // The path checks run only after FFmpeg was found, so a missing FFmpeg is reported before
        // a bad path.
        if (!QDir::isAbsolutePath(webmPath))
            return done(failure("Failed to start FFmpeg conversion: the WebM path is not absolute: " +
                                webmPath.toStdString()));
        if (!QFileInfo::exists(webmPath)) return done(failure("WebM file not found: " + webmPath.toStdString()));
        const QString mp4Path = mp4PathFor(webmPath);
        report("🎬 Converting " + webmPath + " to " + mp4Path);

        auto* process = new FfmpegProcess(home_.get());
        // Only a failure to start answers here; a run that started answers through finished.
        QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            process->deleteLater();
            done(failure("Failed to start FFmpeg conversion: " + process->errorString().toStdString()));
        });
        QObject::connect(process, &QProcess::finished, process, [process, done, mp4Path] {
            process->deleteLater();
            if (const auto error = exitFailure(*process, "FFmpeg conversion")) {
                reportFailure("❌ " + *error);
                reportOutput(*process);
                return done(failure(*error));
            }
            report("✅ Conversion complete: " + mp4Path);
            // Success answers the MP4 path as a JSON string.
            done(CommandOutcome::success(mp4Path.toStdString()));
        });
        process->launch(program, conversionArguments(webmPath, mp4Path));
    });
}

std::vector<Operation> FfmpegRecorder::operations() {
    // Dispatched on the GUI thread in the order of the calls; each only hands its work to the
    // recorder's thread, which keeps that order.
    auto onRecorderThread = [this](std::function<void(const Json&, const Completion&)> body) {
        // The body is posted with copies of its arguments and completion, so it runs on the
        // recorder thread after the dispatching call has returned.
        return [this, body = std::move(body)](const Json& args, const Completion& done) {
            post([body, args, done] { body(args, done); });
        };
    };
    // check_recording_status is the only operation that reads the slot directly on the GUI thread
    // instead of going through the recorder thread.
    return {
        {"initialize_ffmpeg", {}, RunsOn::GuiThread, onRecorderThread([this](const Json&, const Completion& done) {
             // Only checks that a working FFmpeg exists; the program that was found is not kept.
             withFfmpeg(done, [done](const QString&) { done(CommandOutcome::success()); });
         })},
        {"start_ffmpeg_recording",
         {{"outputPath", ArgType::Path},
          {"width", ArgType::U32},
          {"height", ArgType::U32},
          {"fps", ArgType::U32},
          {"audioDevice", ArgType::Text, false}},
         RunsOn::GuiThread,
         onRecorderThread([this](const Json& args, const Completion& done) { start(requestFrom(args), done); })},
        {"stop_ffmpeg_recording", {}, RunsOn::GuiThread,
         onRecorderThread([this](const Json&, const Completion& done) { stop(done); })},
        {"check_recording_status", {}, RunsOn::GuiThread,
         answersAtOnce([this](const Json&) { return CommandOutcome::success(slot_.isRecording()); })},
        {"convert_webm_to_mp4", {{"webmPath", ArgType::Path}}, RunsOn::GuiThread,
         onRecorderThread([this](const Json& args, const Completion& done) {
             // convert refuses a path that is not absolute, and one that does not exist, before
             // launching anything.
             convert(QString::fromStdString(args["webmPath"].get<std::string>()), done);
         })},
    };
}

}  // namespace tq5
