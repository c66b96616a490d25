/*
 * Builds the page-side shell script by joining the Qt WebChannel client with the shell's own
 * embedded script inside one function. Both sources are read from Qt resources, and if either
 * cannot be read no script is made at all.
 */
#include "bridge/boot_script.h"

#include <QFile>

namespace tq5 {
namespace {

std::optional<QByteArray> readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

std::optional<QWebEngineScript> makeBootScript() {
    const auto channelClient = readResource(":/qtwebchannel/qwebchannel.js");
    const auto shell = readResource(":/shell/boot_script.js");
    // A half-built script is never returned, because the shell part needs the channel client to be
    // present.
    if (!channelClient || !shell) return std::nullopt;
    QWebEngineScript script;
    script.setName("tq5-shell-boot");
    // One function scope keeps QWebChannel out of the page's globals.
    script.setSourceCode(QString::fromUtf8("(function () {\n" + *channelClient + "\n" + *shell + "\n})();\n"));
    // Injecting at document creation runs the script before any of the page's own scripts.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Only the top-level frame gets the shell; embedded frames do not.
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace tq5
