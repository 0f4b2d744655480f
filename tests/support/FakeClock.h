#pragma once

#include "platform/Desktop.h"

// A clock that stands still at `current`.
class FakeClock : public Clock
{
public:
    QDateTime now() override { return current; }

    QDateTime current = QDateTime(QDate(2024, 3, 15), QTime(15, 5, 0));
};
