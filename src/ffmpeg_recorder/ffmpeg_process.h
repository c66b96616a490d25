#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tq5 {

// One run of FFmpeg with the settings every run shares: standard input, output and error piped,
// no console window, ffmpegLaunchPrefix() ahead of the arguments. Output is read the moment it
// arrives and only its last few kilobytes are kept, so FFmpeg never stalls on a full pipe and a
// long recording never grows a buffer.
class FfmpegProcess : public QProcess {
public:
    static constexpr qsizetype kTailBytes = 4096;

    explicit FfmpegProcess(QObject* parent);

    void launch(const QString& program, const QStringList& arguments);

    // The end of what FFmpeg wrote, both streams as they arrived.
    const QByteArray& outputTail() const { return tail_; }

private:
    void keep(const QByteArray& bytes);

    QByteArray tail_;
};

}  // namespace tq5
