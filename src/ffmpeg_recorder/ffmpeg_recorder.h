#pragma once

#include "bridge/operation.h"
#include "ffmpeg_recorder/capture_platform.h"
#include "ffmpeg_recorder/ffmpeg_arguments.h"
#include "ffmpeg_recorder/ffmpeg_locator.h"
#include "ffmpeg_recorder/recording_slot.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace tq5 {

// The FFmpeg commands: making FFmpeg available, one screen recording at a time (start, stop,
// status) and WebM to MP4 conversion. Every FFmpeg run is a child process owned by one thread of
// the recorder's own, whose event loop does all the waiting: the start check and the stop limit are
// timers there, and a conversion's end is a signal, so no thread is ever blocked by a wait.
class FfmpegRecorder {
public:
    // `candidates` names the programs that may be FFmpeg, in the order to try them.
    explicit FfmpegRecorder(std::function<QStringList()> candidates = ffmpegCandidates,
                            CaptureBackend capture = nativeCapture());
    // A recording still running is asked to finish its file, as a stop would, before it goes.
    ~FfmpegRecorder();
    FfmpegRecorder(const FfmpegRecorder&) = delete;
    FfmpegRecorder& operator=(const FfmpegRecorder&) = delete;

    std::vector<Operation> operations();

private:
    struct DeleteLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    // Runs `body` on the recorder's thread.
    void post(std::function<void()> body);
    // Finds FFmpeg, then continues with its program; fails `done` when there is none.
    void withFfmpeg(const Completion& done, std::function<void(const QString& program)> then);

    void start(const RecordingRequest& request, const Completion& done);
    void stop(const Completion& done);
    void convert(const QString& webmPath, const Completion& done);

    const std::function<QStringList()> candidates_;
    const CaptureBackend capture_;
    RecordingSlot slot_;
    QThread thread_;
    // Lives on thread_: the parent of every FFmpeg process and the context of every wait.
    std::unique_ptr<QObject, DeleteLater> home_;
};

}  // namespace tq5
