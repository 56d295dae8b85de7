#pragma once
// Bounds that several subsystems hold numbers from files to: the save, the
// tables and the stage list agree on them through this one place.

namespace reef {

// Stages are numbered without end in principle; past this one none is made, so an id
// from a save or a command line cannot make the stage list take gigabytes.
inline constexpr int kMaxStageId = 9999;

}  // namespace reef
