#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tq5 {

// The programs that may be FFmpeg, in the order they are tried: the one beside this program's
// executable, then the one on the search path.
QStringList ffmpegCandidates();

// Runs the candidates with "-version" one after another and answers the first that exits with 0,
// or an empty text when none does. Works through `context`'s event loop and answers on its thread.
void findWorkingFfmpeg(QStringList candidates, QObject* context, std::function<void(const QString& program)> answer);

}  // namespace tq5
