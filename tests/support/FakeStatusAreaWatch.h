#pragma once

#include "platform/Desktop.h"

// A status area that comes and goes when the test says so.
class FakeStatusAreaWatch : public StatusAreaWatch
{
public:
    bool start(std::function<void(bool present)> onChanged) override
    {
        ++starts;
        m_onChanged = std::move(onChanged);
        return true;
    }
    // The status area's host came (true) or went.
    void report(bool present)
    {
        if (m_onChanged)
            m_onChanged(present);
    }

    int starts = 0;

private:
    std::function<void(bool)> m_onChanged;
};
