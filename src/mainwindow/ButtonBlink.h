#pragma once

#include <QObject>

// The one button that the main window draws with its text and background colours exchanged
// while the search window makes it blink. View state only: the stored colour numbers never
// change, so nothing a save, a close or a delete does can leave a button recoloured.
class ButtonBlink : public QObject
{
    Q_OBJECT
public:
    static ButtonBlink& instance();

    // Draw button `button` of group `group` exchanged (or not); any other button normally.
    void setSwapped(int group, int button, bool swapped);
    // Every button drawn normally.
    void clear();
    bool isSwapped(int group, int button) const;

signals:
    void changed();

private:
    int m_group = -1;
    int m_button = -1;
};
