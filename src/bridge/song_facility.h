#pragma once

#include "app/song_addresses.h"
#include "bridge/operation.h"

#include <vector>

namespace tq5 {

// song.serve: the page's address of a song the user chose in the native open dialog
// ({ url, name, size }), so the page plays and decodes it straight from the shell.
std::vector<Operation> songOperations(SongAddresses& songs);

}  // namespace tq5
