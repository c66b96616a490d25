// Where the main window's page may navigate: the main frame only to the embedded pages.
#include "app/app_page.h"

#include <gtest/gtest.h>

namespace tq5 {
namespace {

TEST(AppPage, TheMainFrameNavigatesOnlyToTheEmbeddedPages) {
    // Built from the compiled-in :/page resources with index.html as the entry page, so the pages
    // checked are the real embedded ones.
    auto built = AssetTable::fromResources(":/page", "index.html");
    ASSERT_TRUE(std::holds_alternative<AssetTable>(built));
    const AssetTable& assets = std::get<AssetTable>(built);
    using Page = QWebEnginePage;
    // In the main frame, only embedded pages on host app pass, reached by typing, reloading, link
    // clicks or other navigation. Form submissions, a script file, unknown pages, about:blank,
    // other hosts and other schemes fail. Subframes may load unknown tq5 pages and about:blank,
    // but not external sites.
    const std::vector<std::tuple<QString, Page::NavigationType, bool, bool>> cases = {
        // url, how, main frame, allowed
        {"tq5://app/index.html", Page::NavigationTypeTyped, true, true},
        {"tq5://app/index.html", Page::NavigationTypeReload, true, true},
        {"tq5://app/", Page::NavigationTypeOther, true, true},
        {"tq5://app/fw-editor.html", Page::NavigationTypeLinkClicked, true, true},
        {"tq5://app/nope.html", Page::NavigationTypeLinkClicked, true, false},
        {"tq5://app/app/main.js", Page::NavigationTypeTyped, true, false},
        {"tq5://app/index.html", Page::NavigationTypeFormSubmitted, true, false},
        {"about:blank", Page::NavigationTypeOther, true, false},
        {"https://example.com/", Page::NavigationTypeLinkClicked, true, false},
        {"tq5://app.example/index.html", Page::NavigationTypeTyped, true, false},
        {"tq5://app/nope.html", Page::NavigationTypeOther, false, true},
        {"about:blank", Page::NavigationTypeOther, false, true},
        {"https://example.com/", Page::NavigationTypeOther, false, false},
    };
    for (const auto& [url, type, mainFrame, allowed] : cases) {
        // The failure message names the URL, the numeric navigation type and the frame kind of the
        // failing row.
        EXPECT_EQ(isNavigationAllowed(QUrl(url), type, mainFrame, assets), allowed)
            << url.toStdString() << " type " << type << (mainFrame ? " main frame" : " subframe");
    }
}

}  // namespace
}  // namespace tq5
