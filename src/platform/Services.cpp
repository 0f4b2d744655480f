#include "platform/Services.h"

Services& services()
{
    static Services s;
    return s;
}
