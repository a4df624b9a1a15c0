#pragma once

// Marker base for objects that outlive every marshalled call posted for them: such a target is
// held by a plain pointer instead of a guarded one.
class IWithoutProtection {
protected:
    IWithoutProtection() = default;
    ~IWithoutProtection() = default;
};
