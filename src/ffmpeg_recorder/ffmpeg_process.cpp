/*
 * Applies the settings every FFmpeg run shares and keeps a bounded tail of both output streams as
 * the data arrives.
 */
#include "ffmpeg_recorder/ffmpeg_process.h"

#include "ffmpeg_recorder/capture_platform.h"
#include "ffmpeg_recorder/ffmpeg_arguments.h"

namespace tq5 {

FfmpegProcess::FfmpegProcess(QObject* parent) : QProcess(parent) {
    hideConsoleWindow(*this);
    connect(this, &QProcess::readyReadStandardOutput, this, [this] { keep(readAllStandardOutput()); });
    connect(this, &QProcess::readyReadStandardError, this, [this] { keep(readAllStandardError()); });
}

void FfmpegProcess::launch(const QString& program, const QStringList& arguments) {
    start(program, ffmpegLaunchPrefix() + arguments);
}

void FfmpegProcess::keep(const QByteArray& bytes) {
    // Appends at most the chunk's last kTailBytes, then trims the front. For example, 3000 kept
    // plus 2000 new bytes gives 5000, trimmed to the last 4096.
    tail_ += bytes.right(kTailBytes);
    if (tail_.size() > kTailBytes) tail_.remove(0, tail_.size() - kTailBytes);
}

}  // namespace tq5
