#pragma once

#include "bridge/operation.h"

#include <vector>

namespace tq5 {

// File access for the page: exists, read (text, lines, bytes), list a folder, write, rename, remove.
// Every path must be absolute. Bytes travel as base64 text (fs.readFile answers it,
// fs.writeFile takes it as `data`). Whole-file writes replace the file atomically.
std::vector<Operation> fsOperations();

}  // namespace tq5
