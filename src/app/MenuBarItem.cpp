#include "app/MenuBarItem.h"

#include "app/AppQuit.h"
#include "app/SceneTable.h"
#include "shell/MenuKeyEquivalents.h"
#include "shell/WindowHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

// A small keyboard, for desktops whose icon theme has none.
QIcon drawnKeyboard()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(240, 240, 240));
    p.drawRoundedRect(QRectF(2, 8, 28, 17), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(5 + col * 5, 11 + row * 4.5, 3, 3));
    }
    p.drawRect(QRectF(9, 20, 14, 2.5));
    return QIcon(pm);
}

// The Command key of the original program is Control here, as in every Linux menu.
QKeySequence command(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

} // namespace

MenuBarItem::MenuBarItem(QObject* parent)
    : QObject(parent), m_menu(new QMenu), m_icon(new QSystemTrayIcon(this))
{
    m_menu->setTitle(QStringLiteral("Zembrane App"));
    m_menu->addAction(QStringLiteral("Show Window"), command(Qt::Key_S), this,
                      [] { openWindow(SceneId::main); });
    m_menu->addAction(QStringLiteral("Hide Window"), command(Qt::Key_H), this,
                      [] { dismissWindow(SceneId::main); });
    m_menu->addSeparator();
    m_settings = m_menu->addAction(QStringLiteral("Settings"), command(Qt::Key_T), this,
                                   [] { openWindow(SceneId::settings); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Help"), command(Qt::Key_F), this, [] { openUserManual(); });
    m_menu->addAction(QStringLiteral("About Zembrane"), command(Qt::Key_A), this,
                      [] { openWindow(SceneId::about); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Quit"), command(Qt::Key_Q), this,
                      [] { AppQuit::request(Quitting::Cause::user); });
    // The menu the program draws itself (for a tray host that embeds the icon) takes the
    // keyboard while it is open: the key equivalents it shows work there.
    new MenuKeyEquivalents(m_menu);

    m_icon->setIcon(QIcon::fromTheme(QStringLiteral("input-keyboard"), drawnKeyboard()));
    m_icon->setToolTip(QStringLiteral("Zembrane App"));
    m_icon->setContextMenu(m_menu);
    // A left click opens the same menu, as a menu-bar item does.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
}

MenuBarItem::~MenuBarItem()
{
    delete m_menu;
}

QList<QAction*> MenuBarItem::entriesAfterSettings() const
{
    const QList<QAction*> all = m_menu->actions();
    return all.mid(all.indexOf(m_settings) + 1);
}

bool MenuBarItem::show()
{
    // Shown in any case: a panel that starts after us picks the icon up.
    m_icon->show();
    return QSystemTrayIcon::isSystemTrayAvailable();
}
