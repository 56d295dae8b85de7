// Compiled only to build the precompiled header the game's libraries reuse.
