// The target that owns the precompiled header every other target reuses.
