/*
 * Supplies the default bundle: the default constructor hands one shared set of do-nothing services
 * to the constructor that takes all eight, so each pointer in the bundle has an object behind it.
 */
#include "services.h"

#include "nullservices.h"

namespace ravix {

namespace {

// The stand-ins hold no state, so every bundle shares one of each.
struct NullServices
{
    StoppedClock clock;
    EmptyScreen screen;
    SilentSound sound;
    NoProcessStarter processes;
    NoLinkOpener links;
    NoSessionEnder session;
    NoNotificationArea notificationArea;
    NoWindowSystem windowSystem;
};

NullServices &nullServices()
{
    // Built on the first call; later calls return the same objects.
    static NullServices services;
    return services;
}

} // namespace

QDateTime StoppedClock::now() const
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

Services::Services()
    : Services(nullServices().clock, nullServices().screen, nullServices().sound, nullServices().processes,
               nullServices().links, nullServices().session, nullServices().notificationArea,
               nullServices().windowSystem)
{
}

} // namespace ravix
