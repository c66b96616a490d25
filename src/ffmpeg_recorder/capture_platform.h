#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tq5 {

// FFmpeg's screen and sound capture inputs on one kind of desktop.
struct CaptureBackend {
    QString videoFormat;
    QString videoInput;
    QString audioFormat;
    QString audioInputPrefix;  // put before the device's name
};

CaptureBackend windowsCapture();              // GDI screen grab, DirectShow sound
CaptureBackend x11Capture(const QString& display);  // X11 screen grab, PulseAudio sound

// The backend of the desktop this process runs on.
CaptureBackend nativeCapture();

// The input arguments: the whole screen at `fps`, then the sound device when one is named.
QStringList captureInputArguments(const CaptureBackend& backend, std::uint32_t fps,
                                  const std::optional<QString>& audioDevice);

// The FFmpeg program's file name on this system.
QString ffmpegExecutableName();

// Starts FFmpeg without a console window of its own where the system would open one.
void hideConsoleWindow(QProcess& process);

}  // namespace tq5
