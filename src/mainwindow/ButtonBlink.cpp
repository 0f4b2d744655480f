/*
 * Holds at most one group and button pair as exchanged, with -1 standing for none, and emits
 * changed only when that pair differs from the last.
 */
#include "mainwindow/ButtonBlink.h"

ButtonBlink& ButtonBlink::instance()
{
    static ButtonBlink blink;
    return blink;
}

void ButtonBlink::setSwapped(int group, int button, bool swapped)
{
    // Switching off ignores the numbers passed in: it resets whichever pair was set.
    const int g = swapped ? group : -1;
    const int b = swapped ? button : -1;
    if (g == m_group && b == m_button)
        return;
    m_group = g;
    m_button = b;
    emit changed();
}

void ButtonBlink::clear()
{
    setSwapped(-1, -1, false);
}

bool ButtonBlink::isSwapped(int group, int button) const
{
    return m_group >= 0 && group == m_group && button == m_button;
}
