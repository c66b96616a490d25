#include "bridge/arg_spec.h"

#include <algorithm>
#include <limits>
#include <string>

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
    case ArgType::Path: return value.is_string() && value.get_ref<const std::string&>().find('\0') == std::string::npos;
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
    case ArgType::Path: return "a path without NUL characters";
    case ArgType::Boolean: return "a boolean";
    case ArgType::U32: return "an unsigned 32-bit integer";
    case ArgType::U64: return "an unsigned 64-bit integer";
    case ArgType::TextList: return "a list of texts";
    case ArgType::FileFilterList: return "a list of file filters {name, extensions}";
    }
    return "a value";
}

// Reads JSON text without building it, stopping at the first record or list nested too deep.
class DepthCheck : public nlohmann::json_sax<Json> {
public:
    bool tooDeep() const { return tooDeep_; }

    bool start_object(std::size_t) override { return enter(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool enter() {
        tooDeep_ = ++depth_ > kMaxArgumentDepth;
        return !tooDeep_;
    }
    bool leave() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::variant<Json, std::string> parseArguments(const std::string& command, const std::string& text) {
    const std::string refusal = "Invalid arguments for command " + command + ": ";
    DepthCheck check;
    const bool wellFormed = Json::sax_parse(text, &check);
    if (check.tooDeep()) return refusal + "nested deeper than " + std::to_string(kMaxArgumentDepth) + " levels";
    if (!wellFormed) return refusal + "not JSON";
    Json args = Json::parse(text);
    if (args.is_null()) return Json::object();
    return args;
}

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
