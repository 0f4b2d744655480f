#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

// The title bar that the frameless main window draws itself: a close button, the label
// "Zembrane" with its menu (titleMenu()), dragging to move the window, and a double click.
class MainTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit MainTitleBar(QWidget* parent = nullptr);

    // While false (an editing window holds disableMain) the label offers no menu.
    void setMenuEnabled(bool enabled);
    bool menuEnabled() const { return m_menuEnabled; }
    QLabel* label() const { return m_label; }
    QToolButton* closeButton() const { return m_close; }

    // Opens the label's menu at `globalPos` when it is enabled and holds items; true if shown.
    bool popupMenu(const QPoint& globalPos);

signals:
    void closeClicked();
    void doubleClicked();
    // A drag of the window begins; the drag pressed at `pressedAt` (global) went to the
    // window manager to carry out.
    void dragStarted();
    void dragHandedOver(QPoint pressedAt);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label;
    QToolButton* m_close;
    bool m_menuEnabled = true;
    bool m_pressed = false;
    bool m_ownMove = false; // the window manager does not move it: we follow the pointer
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};
