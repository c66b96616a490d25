/*
 * Parses and validates the argument record of a bridge call. parseArguments builds the JSON in one
 * streaming pass through DepthLimitedBuilder, which stops the parse early when nesting goes too
 * deep or a record repeats a field name. checkArguments then compares the record against each
 * declared ArgSpec, and matches and describe give the test and the wording for every ArgType. The
 * helpers hasArgument and flagArgument read optional arguments once they have been checked.
 */
#include "bridge/arg_spec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tq5 {
namespace {

// Example: 7 passes, while -1 (parsed as signed) and 7.0 (parsed as float) fail because neither is
// unsigned.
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
    // A Path is refused when any NUL character appears anywhere in the text.
    case ArgType::Path: return value.is_string() && value.get_ref<const std::string&>().find('\0') == std::string::npos;
    case ArgType::Boolean: return value.is_boolean();
    case ArgType::U32: return isUnsignedAtMost(value, std::numeric_limits<std::uint32_t>::max());
    // Every unsigned JSON integer is at most the uint64 maximum, so this accepts any non-negative
    // integer.
    case ArgType::U64: return isUnsignedAtMost(value, std::numeric_limits<std::uint64_t>::max());
    case ArgType::F32: return isF32(value);
    case ArgType::TextList: return isTextList(value);
    case ArgType::FileFilterList:
        // An empty list passes, and each filter needs a text name and a list of text extensions.
        return value.is_array() && std::all_of(value.begin(), value.end(), isFileFilter);
    }
    // Reached only for a value outside the enum's listed cases, which then matches nothing.
    return false;
}

const char* describe(ArgType type) {
    switch (type) {
    case ArgType::AnyJson: return "a JSON value";
    case ArgType::Text: return "a text";
    case ArgType::Path: return "a path without NUL characters";
    case ArgType::Boolean: return "a boolean";
    case ArgType::U32: return "an unsigned 32-bit integer";
    case ArgType::U64: return "an unsigned 64-bit integer";
    case ArgType::F32: return "a number within the 32-bit float range";
    case ArgType::TextList: return "a list of texts";
    case ArgType::FileFilterList: return "a list of file filters {name, extensions}";
    }
    // Fallback text for a value outside the listed cases.
    return "a value";
}

// Builds the value in one pass over the text, stopping at the first record or list nested too
// deep, so a large argument text is read only once and a deep one is never built past the limit.
class DepthLimitedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Passing false makes the inner builder report errors by returning false rather than throwing,
    // so sax_parse simply returns false.
    explicit DepthLimitedBuilder(Json& result) : builder_(result, false) {}

    bool tooDeep() const { return tooDeep_; }
    const std::optional<std::string>& repeatedKey() const { return repeatedKey_; }

    bool start_object(std::size_t size) { return enter() && builder_.start_object(size); }
    bool start_array(std::size_t size) { return enter() && builder_.start_array(size); }
    bool end_object() { return leave() && builder_.end_object(); }
    bool end_array() { return leave() && builder_.end_array(); }
    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return builder_.number_float(value, text); }
    bool string(string_t& value) { return builder_.string(value); }
    bool binary(binary_t& value) { return builder_.binary(value); }
    // depth_ - 1 indexes the innermost open record; a repeated name is recorded and returning
    // false stops the parse at once.
    bool key(string_t& value) {
        std::vector<std::string>& names = keys_[static_cast<std::size_t>(depth_ - 1)];
        if (std::find(names.begin(), names.end(), value) != names.end()) {
            repeatedKey_ = value;
            return false;
        }
        names.push_back(value);
        return builder_.key(value);
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder_.parse_error(position, token, error);
    }

private:
    // Each level keeps the field names of its open record; the lists are reused, not reallocated.
    bool enter() {
        // Example: the argument record is depth 1, so the 256th nested level is still accepted and
        // opening a 257th stops the parse.
        tooDeep_ = ++depth_ > kMaxArgumentDepth;
        if (tooDeep_) return false;
        // The outer list only grows; clearing the entry means a later record at the same depth
        // starts with no names, so sibling records may reuse field names.
        if (keys_.size() < static_cast<std::size_t>(depth_)) keys_.resize(static_cast<std::size_t>(depth_));
        keys_[static_cast<std::size_t>(depth_ - 1)].clear();
        return true;
    }
    bool leave() {
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::vector<std::vector<std::string>> keys_;
    std::optional<std::string> repeatedKey_;
};

}  // namespace

// Refusals are returned as text rather than thrown, so the caller can answer the page with them
// directly.
std::variant<Json, std::string> parseArguments(const std::string& command, const std::string& text) {
    const std::string refusal = "Invalid arguments for command " + command + ": ";
    Json args;
    DepthLimitedBuilder builder(args);
    const bool wellFormed = Json::sax_parse(text, &builder);
    // When the builder stops early, sax_parse also returns false, so the specific reasons are
    // checked first; otherwise a deep or duplicated record would be reported only as "not JSON".
    if (builder.tooDeep()) return refusal + "nested deeper than " + std::to_string(kMaxArgumentDepth) + " levels";
    if (builder.repeatedKey()) return refusal + "a record names `" + *builder.repeatedKey() + "` twice";
    if (!wellFormed) return refusal + "not JSON";
    // The text "null" becomes an empty record, so a call that passes no arguments still passes the
    // record check in checkArguments.
    if (args.is_null()) return Json::object();
    return args;
}

bool isF32(const Json& value) {
    // Unsigned and signed integers are converted to double before the comparison as well.
    return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

bool hasArgument(const Json& args, const std::string& name) {
    return args.contains(name) && !args[name].is_null();
}

bool flagArgument(const Json& args, const std::string& name) {
    // get<bool> throws on a value that is not boolean, so this relies on the argument having been
    // checked as ArgType::Boolean.
    return hasArgument(args, name) && args[name].get<bool>();
}

std::optional<std::string> checkArguments(const std::string& command, const std::vector<ArgSpec>& specs,
                                          const Json& args) {
    // Arrays, texts and numbers at the top level are refused before any spec is looked at.
    if (!args.is_object()) return "Invalid arguments for command " + command + ": expected a record of named arguments";
    for (const ArgSpec& spec : specs) {
        const bool present = args.contains(spec.name);
        // A JSON-value argument accepts null; every other kind treats null as absent.
        const bool given = spec.type == ArgType::AnyJson ? present : hasArgument(args, spec.name);
        if (!given) {
            if (spec.required) return "Missing argument `" + spec.name + "` for command " + command;
            continue;
        }
        // The first spec that fails decides the message; fields that no spec declares are never
        // looked at.
        if (!matches(spec.type, args[spec.name]))
            return "Invalid argument `" + spec.name + "` for command " + command + ": expected " + describe(spec.type);
    }
    return std::nullopt;
}

}  // namespace tq5
