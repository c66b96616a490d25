/*
 * Maps a file name's extension to the content type an embedded file or song is served with,
 * falling back to a generic binary type for anything unknown.
 */
#include "app/mime_types.h"

#include <QFileInfo>

#include <map>

namespace tq5 {

QByteArray mimeTypeForPath(const QString& path) {
    // ES modules are only run when served as JavaScript.
    static const std::map<QString, QByteArray> byExtension = {
        {"html", "text/html"},         {"htm", "text/html"},          {"js", "text/javascript"},
        {"mjs", "text/javascript"},    {"css", "text/css"},           {"json", "application/json"},
        {"map", "application/json"},   {"txt", "text/plain"},         {"csv", "text/csv"},
        {"lrc", "text/plain"},         {"svg", "image/svg+xml"},      {"png", "image/png"},
        {"jpg", "image/jpeg"},         {"jpeg", "image/jpeg"},        {"gif", "image/gif"},
        {"webp", "image/webp"},        {"ico", "image/x-icon"},       {"woff", "font/woff"},
        {"woff2", "font/woff2"},       {"ttf", "font/ttf"},           {"otf", "font/otf"},
        {"wasm", "application/wasm"},  {"mp3", "audio/mpeg"},         {"wav", "audio/wav"},
        {"ogg", "audio/ogg"},          {"m4a", "audio/mp4"},          {"aac", "audio/aac"},
        {"flac", "audio/flac"},        {"mp4", "video/mp4"},          {"webm", "video/webm"},
        {"zip", "application/zip"},
    };
    // The extension is lowercased, so "LOGO.PNG" gives image/png. QFileInfo::suffix takes the text
    // after the last dot, so "a.tar.gz" looks up "gz", which is not in the table. Like a file
    // without an extension, it is served as application/octet-stream.
    const auto found = byExtension.find(QFileInfo(path).suffix().toLower());
    return found == byExtension.end() ? QByteArray("application/octet-stream") : found->second;
}

}  // namespace tq5
