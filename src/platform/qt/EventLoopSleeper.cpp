/*
 * Waits in a nested event loop on the application's thread, and with a plain thread sleep
 * elsewhere.
 */
#include "platform/qt/EventLoopSleeper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void EventLoopSleeper::sleepMs(int milliseconds)
{
    // A negative wait must end here: cast to unsigned, it would become enormous.
    if (milliseconds <= 0)
        return;
    if (!QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}
