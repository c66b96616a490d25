// FFmpeg's command lines for recording and conversion, and the MP4 path a WebM converts to.
#include "ffmpeg_recorder/capture_platform.h"
#include "ffmpeg_recorder/ffmpeg_arguments.h"

#include <gtest/gtest.h>

namespace tq5 {
namespace {

// Splits on single spaces, so it suits only command lines in which no argument contains a space.
QStringList words(const QString& line) { return line.split(' '); }

TEST(FfmpegArgumentsTest, RecordingCapturesTheDesktopThenScalesEncodesAndWritesTheFile) {
    struct Case {
        CaptureBackend backend;
        std::optional<QString> audioDevice;
        QString expected;
    };
    // Video settings shared by every case; the scale follows the request's 1280 by 720.
    const QString video = "-vf scale=1280:720 -c:v libx264 -preset ultrafast -crf 18 -pix_fmt yuv420p";
    const QString sound = "-c:a aac -b:a 192k -ar 48000";
    const std::vector<Case> cases = {
        {windowsCapture(), std::nullopt,
         "-f gdigrab -framerate 30 -i desktop " + video + " -y file:/rec/take 1.mp4"},
        {windowsCapture(), QString("Microphone"),
         "-f gdigrab -framerate 30 -i desktop -f dshow -i audio=Microphone " + video + " " + sound +
             " -y file:/rec/take 1.mp4"},
        {x11Capture(":99"), std::nullopt, "-f x11grab -framerate 30 -i :99 " + video + " -y file:/rec/take 1.mp4"},
        {x11Capture(":0"), QString("default"),
         "-f x11grab -framerate 30 -i :0 -f pulse -i default " + video + " " + sound + " -y file:/rec/take 1.mp4"},
    };
    for (const Case& recording : cases) {
        SCOPED_TRACE(recording.expected.toStdString());
        // The "/./" segment is dropped from the written path, which is passed as "file:" followed
        // by the cleaned absolute path.
        const RecordingRequest request{"/rec/./take 1.mp4", 1280, 720, 30, recording.audioDevice};
        const QStringList arguments =
            recordingArguments(request, captureInputArguments(recording.backend, request.fps, request.audioDevice));
        // The path with a space stays one argument.
        EXPECT_EQ(arguments.last(), "file:/rec/take 1.mp4");
        // Joining with spaces checks the whole order: capture input, then audio input when a
        // device is named, then video, then sound, then -y and the file.
        EXPECT_EQ(arguments.join(' '), recording.expected);
    }
    // This prefix leads every launch; the recorder tests expect it at the start of each logged
    // run.
    EXPECT_EQ(ffmpegLaunchPrefix(), QStringList({"-loglevel", "level+info"}));
}

TEST(FfmpegArgumentsTest, ConversionEncodesH264AndAacWithTheIndexAtTheFront) {
    // The "-take" names keep their leading dash inside the file: argument instead of standing
    // alone as a word.
    EXPECT_EQ(conversionArguments("/x/-take.webm", "/x/-take.mp4"),
              words("-i file:/x/-take.webm -c:v libx264 -preset fast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k "
                    "-movflags +faststart -y file:/x/-take.mp4"));
}

TEST(FfmpegArgumentsTest, OnlyATrailingWebmExtensionBecomesMp4) {
    // Only a trailing lowercase ".webm" is replaced. Any other name, including one with ".webm" in
    // a folder, gets ".mp4" appended.
    const std::vector<std::pair<QString, QString>> cases = {
        {"D:/x/take1.webm", "D:/x/take1.mp4"},
        {"D:/x/take1", "D:/x/take1.mp4"},
        {"/x/a.webm.webm", "/x/a.webm.mp4"},
        {"/x.webm/clip.webm", "/x.webm/clip.mp4"},
        {"/x/clip.WEBM", "/x/clip.WEBM.mp4"},
        {"/x/clip.webm.txt", "/x/clip.webm.txt.mp4"},
    };
    for (const auto& [webm, mp4] : cases) EXPECT_EQ(mp4PathFor(webm), mp4) << webm.toStdString();
}

}  // namespace
}  // namespace tq5
