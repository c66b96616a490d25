// Which addresses the opener may hand to the system's default handler.
#include "bridge/opener_scope.h"

#include <gtest/gtest.h>

namespace tq5 {
namespace {

TEST(OpenerScope, AcceptsOnlyWellFormedMailTelephoneAndWebAddresses) {
    // Covers the three allowed schemes in any letter case, other schemes, names that only begin
    // like an allowed scheme (mailtox, telnet), web addresses with no host or without //, and
    // surrounding spaces. The spaces are refused, not trimmed.
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://example.com", true},
        {"http://example.com/path?q=1#top", true},
        {"HTTPS://EXAMPLE.COM/Video", true},
        {"mailto:choreo@example.com", true},
        {"tel:+4912345", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com/file", false},
        {"tq5://app/index.html", false},
        {"about:blank", false},
        {"mailtox:someone", false},
        {"telnet://host", false},
        {"http://", false},
        {"https:example.com", false},
        {" https://example.com", false},
        {"https://example.com ", false},
        {"", false},
        {"example.com", false},
    };
    // Streams the address on failure so the failing case is named.
    for (const auto& [url, allowed] : cases) EXPECT_EQ(isInOpenerScope(url), allowed) << url.toStdString();
}

}  // namespace
}  // namespace tq5
