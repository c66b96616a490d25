#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tq5 {

// The numbers of a release version such as "0.80.0" (a leading "v" is allowed), or nothing when
// the text is not dot-separated whole numbers.
std::optional<std::vector<std::uint64_t>> versionNumbers(std::string_view text);

// Whether `offered` is a later release than `current`, comparing the numbers one by one (so
// 0.100.0 is later than 0.9.0; missing trailing numbers count as 0). Either text unreadable as a
// version answers nothing.
std::optional<bool> isLaterVersion(std::string_view offered, std::string_view current);

}  // namespace tq5
