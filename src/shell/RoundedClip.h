#pragma once

#include <QObject>

class QRegion;
class QWidget;

// Clips a window's content to a rectangle with rounded corners, kept up to date as the window
// resizes and its content moves. A frameless window is itself shaped so. A window that the
// window manager frames keeps its rectangular shape, since some managers (xfwm4, kwin) leave a
// shaped window without title bar and close button: there each child widget of the window is
// clipped to the rounded rectangle instead.
class RoundedClip : public QObject
{
public:
    RoundedClip(QWidget* window, int radius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool framed() const;
    QRegion shape() const;
    void apply();
    void clip(QWidget* child, const QRegion& shape);
    void watch(QObject* child);

    QWidget* m_window;
    int m_radius;
};
