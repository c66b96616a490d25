/*
 * Chooses FFmpeg's capture inputs by platform at compile time. Windows uses GDI screen grab with
 * DirectShow sound; elsewhere the X11 display in DISPLAY is grabbed with PulseAudio sound. The
 * argument lists and process settings that differ between platforms are built here.
 */
#include "ffmpeg_recorder/capture_platform.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tq5 {

CaptureBackend windowsCapture() { return {"gdigrab", "desktop", "dshow", "audio="}; }

CaptureBackend x11Capture(const QString& display) { return {"x11grab", display, "pulse", ""}; }

CaptureBackend nativeCapture() {
#ifdef Q_OS_WIN
    return windowsCapture();
#else
    // If DISPLAY is unset, the local display :0 is assumed.
    return x11Capture(qEnvironmentVariable("DISPLAY", ":0"));
#endif
}

QStringList captureInputArguments(const CaptureBackend& backend, std::uint32_t fps,
                                  const std::optional<QString>& audioDevice) {
    QStringList arguments{"-f", backend.videoFormat, "-framerate", QString::number(fps), "-i", backend.videoInput};
    // The device name is appended to the prefix. For example, Microphone on Windows gives "-i
    // audio=Microphone", while on X11 the name passes unchanged.
    if (audioDevice) arguments << "-f" << backend.audioFormat << "-i" << backend.audioInputPrefix + *audioDevice;
    return arguments;
}

QString ffmpegExecutableName() {
#ifdef Q_OS_WIN
    return "ffmpeg.exe";
#else
    return "ffmpeg";
#endif
}

void hideConsoleWindow([[maybe_unused]] QProcess& process) {
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* arguments) { arguments->flags |= CREATE_NO_WINDOW; });
#endif
}

}  // namespace tq5
