/*
 * Builds FFmpeg command lines as QStringLists, one element per argument, so no argument is split
 * or quoted by a shell. Every file passes through ffmpegFileArgument.
 */
#include "ffmpeg_recorder/ffmpeg_arguments.h"

#include <QDir>

namespace tq5 {

// level+info prefixes each log line with its level and leaves out verbose and debug messages.
QStringList ffmpegLaunchPrefix() { return {"-loglevel", "level+info"}; }

QString ffmpegFileArgument(const QString& absolutePath) {
    return "file:" + QDir::toNativeSeparators(QDir::cleanPath(absolutePath));
}

QStringList recordingArguments(const RecordingRequest& request, const QStringList& captureInputs) {
    QStringList arguments = captureInputs;
    // Scales to the requested size, for example 1280 x 720 gives "scale=1280:720". The ultrafast
    // preset keeps encoding cheap while capturing.
    arguments << "-vf" << QString("scale=%1:%2").arg(request.width).arg(request.height) << "-c:v" << "libx264"
              << "-preset" << "ultrafast" << "-crf" << "18" << "-pix_fmt" << "yuv420p";
    if (request.audioDevice) arguments << "-c:a" << "aac" << "-b:a" << "192k" << "-ar" << "48000";
    // -y overwrites an existing output instead of asking on standard input, where a recording
    // expects only "q".
    arguments << "-y" << ffmpegFileArgument(request.outputPath);
    return arguments;
}

QString mp4PathFor(const QString& webmPath) {
    const QString extension = ".webm";
    // For example, /a/clip.webm gives /a/clip.mp4, while /a/clip.WEBM gives /a/clip.WEBM.mp4
    // because the comparison is case-sensitive.
    if (webmPath.endsWith(extension, Qt::CaseSensitive)) return webmPath.chopped(extension.size()) + ".mp4";
    return webmPath + ".mp4";
}

QStringList conversionArguments(const QString& webmPath, const QString& mp4Path) {
    return {"-i",   ffmpegFileArgument(webmPath), "-c:v", "libx264", "-preset", "fast", "-crf", "18",
            "-pix_fmt", "yuv420p", "-c:a", "aac",  "-b:a", "192k", "-movflags", "+faststart", "-y",
            ffmpegFileArgument(mp4Path)};
}

}  // namespace tq5
