#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <functional>

// Records every sleep instead of sleeping.
class FakeSleeper : public Sleeper
{
public:
    void sleepMs(int milliseconds) override;

    QList<int> sleeps;
    std::function<void(int)> onSleep;
};
