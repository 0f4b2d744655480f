#pragma once

#include "platform/Desktop.h"

// The local date and time of now.
class SystemClock : public Clock
{
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};
