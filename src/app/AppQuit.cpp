#include "app/AppQuit.h"

#include "app/ZembraneApp.h"
#include "model/Info.h"
#include "platform/Log.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

void closeOpenDialogs()
{
    QList<QPointer<QDialog>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            open.append(dialog);
    }
    // Innermost first, so that each waiting loop ends in its turn.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (*it)
            (*it)->reject();
    }
}

} // namespace

namespace AppQuit {

void request(Quitting::Cause cause)
{
    // A signal's handler has marked the quit already; this runs once per Quit or signal.
    Quitting::request(cause);
    logLine(cause == Quitting::Cause::signal ? QStringLiteral("Quit on a signal")
                                             : QStringLiteral("Quit"));
    if (!QCoreApplication::instance())
        return;
    closeOpenDialogs();
    QCoreApplication::exit(0);
}

void finish(Info& info)
{
    const quint64 failedBefore = info.failedSaves();
    QApplication::closeAllWindows();
    if (info.failedSaves() == failedBefore)
        ZembraneApp::saveIfChanged(info);
}

} // namespace AppQuit
