#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <set>
#include <string>
#include <variant>

namespace tq5 {

// The page files compiled into the executable, by their path relative to the page folder.
class AssetTable {
public:
    struct Asset {
        QString resourcePath;  // where to read it
        QByteArray mimeType;
    };
    enum class Miss { NotFound, Refused };

    // Lists every file under `resourceRoot`; fails when `entryPage` is not among them.
    static std::variant<AssetTable, std::string> fromResources(const QString& resourceRoot, const QString& entryPage);

    // Looks up a request path ("/app/main.js"); the entry page answers for "/".
    std::variant<Asset, Miss> lookup(const QString& encodedUrlPath) const;

    // Whether a request path names one of the embedded HTML pages.
    bool isPage(const QString& encodedUrlPath) const;

    // The page-relative path a request path names, or nothing when it tries to leave the
    // page folder or is malformed (dot segments, empty segments, backslashes, drive names).
    static std::optional<QString> relativePath(const QString& encodedUrlPath);

    std::size_t size() const { return files_.size(); }

private:
    AssetTable(QString resourceRoot, QString entryPage, std::set<QString> files)
        : resourceRoot_(std::move(resourceRoot)), entryPage_(std::move(entryPage)), files_(std::move(files)) {}

    QString resourceRoot_;
    QString entryPage_;
    std::set<QString> files_;
};

}  // namespace tq5
