// FuzzApi — the script API under wrong, extreme and hostile arguments: every
// member the registrations record (lua::listApi) but those skipped by name,
// called from scripts of a fresh client world whose directories are
// temporary ones.  Shared by the libFuzzer program's sweep and its inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace apifuzz {

// Every member once with no arguments and once with each value of the
// driver's vocabulary in every place.
void sweep();
// The members, arguments and objects the input picks, then two frames.
void run(const std::uint8_t* data, std::size_t size);

}  // namespace apifuzz
