#pragma once

#include <QObject>

class QWidget;

// Clips a window to a rectangle with rounded corners, kept up to date as the window resizes.
class RoundedClip : public QObject
{
public:
    RoundedClip(QWidget* window, int radius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    QWidget* m_window;
    int m_radius;
};
