// The embedded page files: path checks, lookups against the compiled-in page and MIME types.
#include "app/asset_table.h"
#include "app/mime_types.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tq5 {
namespace {

// If the build fails, std::get throws and fails whichever test called this helper.
AssetTable embeddedPage() {
    auto built = AssetTable::fromResources(":/page", "index.html");
    EXPECT_TRUE(std::holds_alternative<AssetTable>(built));
    return std::get<AssetTable>(std::move(built));
}

TEST(AssetTable, RequestPathsNeverLeaveThePageFolder) {
    // relativePath decodes percent escapes once. It then refuses any empty, "." or ".." segment,
    // drive letters, raw or encoded backslashes, NUL bytes, and paths not starting with a single
    // slash. "/" maps to the empty path.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"/index.html", "index.html"},
        {"/", ""},
        {"/app/main.js", "app/main.js"},
        {"/images/My%20Logo.png", "images/My Logo.png"},
        {"/%252e%252e/x", "%2e%2e/x"},  // decoded once: a literal name, not a parent folder
        {"/../etc/passwd", std::nullopt},
        {"/%2e%2e/etc/passwd", std::nullopt},
        {"/%2E%2E/index.html", std::nullopt},
        {"/app/%2e%2e/%2e%2e/secret", std::nullopt},
        {"/app/../index.html", std::nullopt},
        {"/./index.html", std::nullopt},
        {"//etc/passwd", std::nullopt},
        {"/app//main.js", std::nullopt},
        {"/C:/Windows/win.ini", std::nullopt},
        {"/frame\\..\\index.html", std::nullopt},
        {"/frame%5c..%5cindex.html", std::nullopt},
        {"/index.html%00.png", std::nullopt},
        {"index.html", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(AssetTable::relativePath(path), expected) << path.toStdString();
}

// Each lookup is checked twice: by its MIME type, and by its resource bytes against the same file
// on disk under TQ5_PAGE_DIR, so a stale or truncated embed fails.
TEST(AssetTable, LooksUpCompiledInFilesWithTheirContent) {
    const AssetTable assets = embeddedPage();
    EXPECT_GT(assets.size(), 3u);
    // "/" resolves to the entry page index.html.
    const std::vector<std::tuple<QString, QString, QByteArray>> found = {
        {"/index.html", "index.html", "text/html"},
        {"/", "index.html", "text/html"},
        {"/app/main.js", "app/main.js", "text/javascript"},
        {"/app/splash.css", "app/splash.css", "text/css"},
        {"/images/TQ5-Logo.png", "images/TQ5-Logo.png", "image/png"},
    };
    for (const auto& [request, file, mime] : found) {
        // SCOPED_TRACE labels every failure below, including the ASSERTs, with the request.
        SCOPED_TRACE(request.toStdString());
        const auto lookup = assets.lookup(request);
        ASSERT_TRUE(std::holds_alternative<AssetTable::Asset>(lookup));
        const auto& asset = std::get<AssetTable::Asset>(lookup);
        EXPECT_EQ(asset.mimeType, mime);
        QFile embedded(asset.resourcePath);
        QFile original(QString(TQ5_PAGE_DIR) + "/" + file);
        // Both opens are asserted so that readAll never compares an unopened file's empty result.
        ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(embedded.readAll(), original.readAll());
    }
}

TEST(AssetTable, MissingFilesAreNotFoundAndEscapesAreRefused) {
    const AssetTable assets = embeddedPage();
    // NotFound covers acceptable paths that name no file: lookups are case-sensitive, a folder is
    // not a file, and %252e%252e decodes to a literal name. Refused covers paths that relativePath
    // rejects.
    const std::vector<std::pair<QString, AssetTable::Miss>> cases = {
        {"/missing.html", AssetTable::Miss::NotFound},
        {"/frame", AssetTable::Miss::NotFound},  // a folder is not a file
        {"/INDEX.HTML", AssetTable::Miss::NotFound},
        {"/%252e%252e/index.html", AssetTable::Miss::NotFound},
        {"/../page/index.html", AssetTable::Miss::Refused},
        {"/%2e%2e/page/index.html", AssetTable::Miss::Refused},
        {"//index.html", AssetTable::Miss::Refused},
    };
    for (const auto& [request, miss] : cases) {
        const auto lookup = assets.lookup(request);
        ASSERT_TRUE(std::holds_alternative<AssetTable::Miss>(lookup)) << request.toStdString();
        EXPECT_EQ(std::get<AssetTable::Miss>(lookup), miss) << request.toStdString();
    }
}

TEST(AssetTable, BuildingFailsWithoutTheEntryPage) {
    // An entry page absent from the resources makes the whole build fail with this message instead
    // of returning a table.
    const auto built = AssetTable::fromResources(":/page", "no-such-entry.html");
    ASSERT_TRUE(std::holds_alternative<std::string>(built));
    EXPECT_EQ(std::get<std::string>(built), "The embedded page is incomplete: no-such-entry.html is missing from :/page");
}

TEST(MimeTypes, PageFilesAreServedWithTheirContentType) {
    // Photo.JPEG shows that extensions match regardless of case. archive.tar.gz, README and a bare
    // html all fall back to application/octet-stream.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {"index.html", "text/html"},      {"app/main.js", "text/javascript"}, {"lib/x.mjs", "text/javascript"},
        {"a/b/style.css", "text/css"},    {"data.json", "application/json"},   {"icon.svg", "image/svg+xml"},
        {"Tarrow_Bluff.jpg", "image/jpeg"}, {"Photo.JPEG", "image/jpeg"},      {"tq5.ico", "image/x-icon"},
        {"song.mp3", "audio/mpeg"},       {"engine.wasm", "application/wasm"}, {"README", "application/octet-stream"},
        {"archive.tar.gz", "application/octet-stream"}, {"html", "application/octet-stream"},
    };
    for (const auto& [path, mime] : cases) EXPECT_EQ(mimeTypeForPath(path), mime) << path.toStdString();
}

}  // namespace
}  // namespace tq5
