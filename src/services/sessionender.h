// Asks the system to power off or restart, without forcing: other programs and the
// user's authorisation may refuse. The answer is not reported.
#pragma once

namespace ravix {

class SessionEnder
{
public:
    enum class Mode
    {
        PowerOff,
        Reboot
    };

    virtual ~SessionEnder() = default;
    virtual void end(Mode mode) = 0;
};

} // namespace ravix
