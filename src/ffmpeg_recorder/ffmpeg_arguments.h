#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tq5 {

// What a screen recording is asked for.
struct RecordingRequest {
    QString outputPath;  // absolute
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t fps = 0;
    std::optional<QString> audioDevice;  // absent: no sound track
};

// Placed ahead of the arguments of every FFmpeg run.
QStringList ffmpegLaunchPrefix();

// How a local file is named to FFmpeg: "file:" and the absolute path, so that no path is ever
// read as an option or as an address of another protocol.
QString ffmpegFileArgument(const QString& absolutePath);

// The recording's arguments: the capture inputs, then scaling and encoding, then the output.
QStringList recordingArguments(const RecordingRequest& request, const QStringList& captureInputs);

// The MP4 a WebM is converted into: a trailing ".webm" becomes ".mp4"; any other path gains ".mp4".
QString mp4PathFor(const QString& webmPath);

QStringList conversionArguments(const QString& webmPath, const QString& mp4Path);

}  // namespace tq5
