/*
 * Finds an FFmpeg that actually runs. Candidates are gathered from beside the executable and from
 * the search path, then probed one at a time with -version. Each probe starts only after the
 * previous one has failed, and the first that exits with 0 is answered.
 */
#include "ffmpeg_recorder/ffmpeg_locator.h"

#include "ffmpeg_recorder/capture_platform.h"
#include "ffmpeg_recorder/ffmpeg_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace tq5 {

QStringList ffmpegCandidates() {
    QStringList candidates;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(ffmpegExecutableName());
    if (QFileInfo(beside).isFile()) candidates << beside;
    const QString onPath = QStandardPaths::findExecutable(ffmpegExecutableName());
    if (!onPath.isEmpty()) candidates << onPath;
    return candidates;
}

void findWorkingFfmpeg(QStringList candidates, QObject* context, std::function<void(const QString& program)> answer) {
    // No candidate left: the empty program text tells the caller that none works.
    if (candidates.isEmpty()) return answer({});
    const QString program = candidates.takeFirst();
    auto* probe = new FfmpegProcess(context);
    // One failed probe can be reported by both errorOccurred and finished. The shared flag lets
    // only the first report settle, so the answer is given once and the next candidate is tried
    // once.
    auto settle = [probe, program, candidates, context, answer, settled = std::make_shared<bool>(false)](bool works) {
        if (std::exchange(*settled, true)) return;
        // Deleted later because settle runs inside one of the probe's own signals.
        probe->deleteLater();
        if (works) return answer(program);
        findWorkingFfmpeg(candidates, context, answer);
    };
    QObject::connect(probe, &QProcess::finished, probe, [settle](int code, QProcess::ExitStatus status) {
        settle(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(probe, &QProcess::errorOccurred, probe, [settle](QProcess::ProcessError error) {
        // Only FailedToStart settles here. A crash is followed by finished, which carries the exit
        // status.
        if (error == QProcess::FailedToStart) settle(false);
    });
    probe->launch(program, {"-version"});
}

}  // namespace tq5
