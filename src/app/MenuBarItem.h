#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

// The program's handle in the desktop's status area: the icon "Zembrane App" with its menu
// (Show Window, Hide Window, Settings, Help, About Zembrane, Quit).
class MenuBarItem : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarItem(QObject* parent = nullptr);
    ~MenuBarItem() override;

    QMenu* menu() const { return m_menu; }
    QSystemTrayIcon* icon() const { return m_icon; }

    // Shows the icon; false when the desktop has no status area now.
    bool show();

private:
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
};
