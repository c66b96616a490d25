/*
 * Splits version texts into numbers and compares them as vectors padded with zeros to equal
 * length.
 */
#include "updater/version_order.h"

#include <algorithm>
#include <charconv>

namespace tq5 {

std::optional<std::vector<std::uint64_t>> versionNumbers(std::string_view text) {
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    std::vector<std::uint64_t> numbers;
    while (true) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        std::uint64_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // Rejects empty parts ("1..2", "1."), trailing text ("2rc"), signs, and values too large
        // for 64 bits.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        numbers.push_back(number);
        if (dot == std::string_view::npos) return numbers;
        text.remove_prefix(dot + 1);
    }
}

std::optional<bool> isLaterVersion(std::string_view offered, std::string_view current) {
    auto later = versionNumbers(offered);
    auto now = versionNumbers(current);
    if (!later || !now) return std::nullopt;
    const auto length = std::max(later->size(), now->size());
    later->resize(length, 0);
    now->resize(length, 0);
    // Vectors compare element by element. For example, "v1.2" against "1.2.0" becomes [1,2,0]
    // against [1,2,0], which is not later.
    return *later > *now;
}

}  // namespace tq5
