/*
 * Holds the one set of services, created at first use.
 */
#include "platform/Services.h"

Services& services()
{
    static Services s;
    return s;
}

QDateTime currentTime()
{
    return services().clock ? services().clock->now() : QDateTime::currentDateTime();
}
