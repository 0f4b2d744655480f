/*
 * The duration is recorded first, so `onSleep` already finds it in `sleeps`.
 */
#include "support/FakeSleeper.h"

void FakeSleeper::sleepMs(int milliseconds)
{
    sleeps.append(milliseconds);
    if (onSleep)
        onSleep(milliseconds);
}
