#pragma once

#include "bridge/json.h"

#include <string>
#include <variant>
#include <vector>

namespace tq5 {

// One particle as the page exchanges it: position and velocity in px and px/s, lifetime and age in s.
struct ParticleRecord {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float life = 0;
    float age = 0;
};

// One time step: its length (s), the gravity added to vy (px/s²) and the velocity factor.
struct StepParameters {
    float deltaTime = 0;
    float gravity = 0;
    float damping = 0;
};

// Reads a list of particle records strictly: every record must be a record carrying all six fields
// as numbers within the 32-bit float range. Returns the records, or the reader's refusal for
// `command` naming the first faulty record; nothing is read partially.
std::variant<std::vector<ParticleRecord>, std::string> readParticleRecords(const std::string& command,
                                                                           const std::string& argument,
                                                                           const Json& list);

// The records as a JSON list; each number is the shortest decimal that reads back to the same float.
Json writeParticleRecords(const std::vector<ParticleRecord>& records);

// The shortest decimal that reads back to `value`, as a JSON number.
Json shortestFloatNumber(float value);

}  // namespace tq5
