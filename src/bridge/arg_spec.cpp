#include "bridge/arg_spec.h"

#include <algorithm>
#include <limits>

namespace tq5 {
namespace {

bool isUnsignedAtMost(const Json& value, std::uint64_t maximum) {
    // JSON integers that are not negative parse as unsigned; floats and negatives never fit.
    return value.is_number_unsigned() && value.get<std::uint64_t>() <= maximum;
}

bool isTextList(const Json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
}

bool isFileFilter(const Json& value) {
    return value.is_object() && value.contains("name") && value["name"].is_string() && value.contains("extensions") &&
           isTextList(value["extensions"]);
}

bool matches(ArgType type, const Json& value) {
    switch (type) {
    case ArgType::AnyJson: return true;
    case ArgType::Text: return value.is_string();
    case ArgType::Boolean: return value.is_boolean();
    case ArgType::U32: return isUnsignedAtMost(value, std::numeric_limits<std::uint32_t>::max());
    case ArgType::U64: return isUnsignedAtMost(value, std::numeric_limits<std::uint64_t>::max());
    case ArgType::TextList: return isTextList(value);
    case ArgType::FileFilterList:
        return value.is_array() && std::all_of(value.begin(), value.end(), isFileFilter);
    }
    return false;
}

const char* describe(ArgType type) {
    switch (type) {
    case ArgType::AnyJson: return "a JSON value";
    case ArgType::Text: return "a text";
    case ArgType::Boolean: return "a boolean";
    case ArgType::U32: return "an unsigned 32-bit integer";
    case ArgType::U64: return "an unsigned 64-bit integer";
    case ArgType::TextList: return "a list of texts";
    case ArgType::FileFilterList: return "a list of file filters {name, extensions}";
    }
    return "a value";
}

}  // namespace

bool hasArgument(const Json& args, const std::string& name) {
    return args.contains(name) && !args[name].is_null();
}

bool flagArgument(const Json& args, const std::string& name) {
    return hasArgument(args, name) && args[name].get<bool>();
}

std::optional<std::string> checkArguments(const std::string& command, const std::vector<ArgSpec>& specs,
                                          const Json& args) {
    if (!args.is_object()) return "Invalid arguments for command " + command + ": expected a record of named arguments";
    for (const ArgSpec& spec : specs) {
        const bool present = args.contains(spec.name);
        // A JSON-value argument accepts null; every other kind treats null as absent.
        const bool given = spec.type == ArgType::AnyJson ? present : hasArgument(args, spec.name);
        if (!given) {
            if (spec.required) return "Missing argument `" + spec.name + "` for command " + command;
            continue;
        }
        if (!matches(spec.type, args[spec.name]))
            return "Invalid argument `" + spec.name + "` for command " + command + ": expected " + describe(spec.type);
    }
    return std::nullopt;
}

}  // namespace tq5
