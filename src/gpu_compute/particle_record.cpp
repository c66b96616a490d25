/*
 * Converts particle lists between JSON and ParticleRecord in both directions. Both directions are
 * driven by the single kFields table of names and member pointers, so field names and order stay
 * in step. Reading checks every record and field and stops at the first fault, with error text
 * built from the command and argument. Writing emits each float as the shortest decimal that reads
 * back to it.
 */
#include "gpu_compute/particle_record.h"

#include "bridge/arg_spec.h"

#include <array>
#include <charconv>
#include <utility>

namespace tq5 {
namespace {

using Field = float ParticleRecord::*;

// The record's fields in exchange order.
const std::array<std::pair<const char*, Field>, 6> kFields = {{
    {"x", &ParticleRecord::x},
    {"y", &ParticleRecord::y},
    {"vx", &ParticleRecord::vx},
    {"vy", &ParticleRecord::vy},
    {"life", &ParticleRecord::life},
    {"age", &ParticleRecord::age},
}};

}  // namespace

std::variant<std::vector<ParticleRecord>, std::string> readParticleRecords(const std::string& command,
                                                                           const std::string& argument,
                                                                           const Json& list) {
    // This prefix is shared by every refusal. For example, argument `p` of command c yields
    // "Invalid argument `p` for command c: record 2 lacks `age`".
    const std::string refusal = "Invalid argument `" + argument + "` for command " + command + ": ";
    if (!list.is_array()) return refusal + "expected a list of particle records";
    std::vector<ParticleRecord> records;
    records.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Json& item = list[index];
        const std::string where = "record " + std::to_string(index);
        if (!item.is_object()) return refusal + where + " is not a record";
        ParticleRecord record;
        for (const auto& [name, field] : kFields) {
            const auto found = item.find(name);
            if (found == item.end()) return refusal + where + " lacks `" + name + "`";
            if (!isF32(*found)) return refusal + where + ": `" + name + "` is not a number within the 32-bit float range";
            record.*field = static_cast<float>(found->get<double>());
        }
        records.push_back(record);
    }
    return records;
}

Json shortestFloatNumber(float value) {
    // The shortest text for the float, read back as a double: JSON then writes that same short text.
    std::array<char, 32> text{};
    // std::to_chars of a float writes its shortest round-trip text. For example, 0.1f gives "0.1",
    // which reads back as the double 0.1, whereas widening 0.1f directly gives
    // 0.100000001490116... The 32-char buffer holds any float's shortest form.
    const char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    double nearest = 0;
    std::from_chars(text.data(), end, nearest);
    return nearest;
}

Json writeParticleRecords(const std::vector<ParticleRecord>& records) {
    Json list = Json::array();
    for (const ParticleRecord& record : records) {
        Json item = Json::object();
        for (const auto& [name, field] : kFields) item[name] = shortestFloatNumber(record.*field);
        list.push_back(std::move(item));
    }
    return list;
}

}  // namespace tq5
