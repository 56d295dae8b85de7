// Compiled only to build the precompiled header every test executable reuses.
