#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The program's handle in the desktop's status area: the icon "Zembrane App" with its menu
// (Show Window, Hide Window, Settings, Help, About Zembrane, Quit). With the menu open, each
// entry's key equivalent chooses it.
class MenuBarItem : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarItem(QObject* parent = nullptr);
    ~MenuBarItem() override;

    QMenu* menu() const { return m_menu; }
    QSystemTrayIcon* icon() const { return m_icon; }
    // The entries after "Settings", with their dividers: Help, About Zembrane and Quit. While
    // the desktop has no status area the title label's menu offers them. Show Window and Hide
    // Window are left out: they act on the window that menu belongs to, whose close button
    // hides it.
    QList<QAction*> entriesAfterSettings() const;

    // Shows the icon; false when the desktop has no status area now.
    bool show();

private:
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
    QAction* m_settings = nullptr;
};
