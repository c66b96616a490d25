#pragma once

#include "bridge/json.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tq5 {

// The JSON shapes an argument may be declared with.
enum class ArgType {
    AnyJson,      // any JSON value, forwarded unchanged (null included)
    Text,
    Path,  // a text naming a file or folder; a NUL character would cut it short, so none is allowed
    Boolean,
    U32,
    U64,
    F32,  // a number that a 32-bit float holds without overflowing
    TextList,
    FileFilterList,  // [{name: text, extensions: [text]}]
};

struct ArgSpec {
    std::string name;
    ArgType type;
    bool required = true;
};

// How deeply records and lists may nest in a call's arguments (the argument record itself is
// level 1): far beyond any real argument, yet shallow enough for code that walks values recursively.
inline constexpr int kMaxArgumentDepth = 256;

// Parses a call's argument text in one pass; null reads as an empty record. Text nested deeper
// than kMaxArgumentDepth is refused where the parse reaches that level, without reading further;
// a record that names a field twice is refused too (JSON alone would keep the last one silently).
// Returns the value or the rejection text.
std::variant<Json, std::string> parseArguments(const std::string& command, const std::string& text);

// Checks a call's argument record against the declared arguments before anything runs.
// An optional argument may be absent or null. Returns the rejection text, or nothing when valid.
std::optional<std::string> checkArguments(const std::string& command,
                                          const std::vector<ArgSpec>& specs,
                                          const Json& args);

// Whether an optional argument was given (present and not null).
bool hasArgument(const Json& args, const std::string& name);

// Whether a JSON number fits a 32-bit float (finite once converted).
bool isF32(const Json& value);

// An optional boolean argument; absent or null reads as false.
bool flagArgument(const Json& args, const std::string& name);

}  // namespace tq5
