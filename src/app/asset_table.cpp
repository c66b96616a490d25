/*
 * Holds the page files compiled into the executable and answers request paths with them.
 * fromResources walks the resource folder once and records each file's path relative to it; it
 * fails when the entry page is absent. relativePath decodes a request path and rejects any that
 * could leave the folder, and lookup maps what remains onto the recorded set. isPage narrows a
 * lookup to HTML files.
 */
#include "app/asset_table.h"

#include "app/mime_types.h"

#include <QDirIterator>
#include <QUrl>

#include <algorithm>

namespace tq5 {

std::variant<AssetTable, std::string> AssetTable::fromResources(const QString& resourceRoot, const QString& entryPage) {
    std::set<QString> files;
    QDirIterator walk(resourceRoot, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) files.insert(walk.next().mid(resourceRoot.size() + 1));
    if (!files.count(entryPage))
        return "The embedded page is incomplete: " + entryPage.toStdString() + " is missing from " +
               resourceRoot.toStdString();
    return AssetTable(resourceRoot, entryPage, std::move(files));
}

std::optional<QString> AssetTable::relativePath(const QString& encodedUrlPath) {
    // Decoded once: "%2e%2e" is "..", while "%252e" stays the literal name "%2e".
    const QString path = QUrl::fromPercentEncoding(encodedUrlPath.toUtf8());
    if (!path.startsWith('/')) return std::nullopt;
    const QString relative = path.mid(1);
    // The path "/" becomes the empty string, which lookup answers with the entry page.
    if (relative.isEmpty()) return relative;
    const bool unsafeCharacter = std::any_of(relative.begin(), relative.end(), [](QChar c) {
        return c == '\\' || c == ':' || c.category() == QChar::Other_Control;
    });
    // Backslashes, colons and control characters are refused anywhere in the path.
    if (unsafeCharacter) return std::nullopt;
    const QStringList segments = relative.split('/');
    const bool unsafeSegment = std::any_of(segments.begin(), segments.end(), [](const QString& segment) {
        // Empty segments catch "a//b" and a trailing slash as in "a/"; dot segments catch "./x"
        // and "../x", including those that arrive percent-encoded.
        return segment.isEmpty() || segment == "." || segment == "..";
    });
    if (unsafeSegment) return std::nullopt;
    return relative;
}

std::variant<AssetTable::Asset, AssetTable::Miss> AssetTable::lookup(const QString& encodedUrlPath) const {
    const auto relative = relativePath(encodedUrlPath);
    if (!relative) return Miss::Refused;
    // An empty relative path stands for the entry page, so "/" serves it.
    const QString file = relative->isEmpty() ? entryPage_ : *relative;
    if (!files_.count(file)) return Miss::NotFound;
    return Asset{resourceRoot_ + "/" + file, mimeTypeForPath(file)};
}

bool AssetTable::isPage(const QString& encodedUrlPath) const {
    const auto found = lookup(encodedUrlPath);
    const auto* asset = std::get_if<Asset>(&found);
    // HTML is judged by extension alone, so ".htm" files count as pages too.
    return asset && asset->mimeType == "text/html";
}

}  // namespace tq5
