// Powers the machine off or restarts it through the login manager on the system bus.
// The request is interactive and not forced: inhibitors, other sessions and the user's
// authorisation decide. The answer is not waited for.
#pragma once

#include "sessionender.h"

namespace ravix {

class LogindSessionEnder final : public SessionEnder
{
public:
    void end(Mode mode) override;
};

} // namespace ravix
