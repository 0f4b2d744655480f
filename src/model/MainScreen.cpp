/*
 * Looks for a QGuiApplication first, because a plain QCoreApplication has no screens to ask for.
 */
#include "model/MainScreen.h"

#include <QGuiApplication>
#include <QScreen>

double mainScreenVisibleHeight()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
}
