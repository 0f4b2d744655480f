#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C) quit the program. The handler itself only marks
// the quit (Quitting) and wakes the event loop through a socket pair; the rest runs in whatever
// event loop is running then, a dialog's included.
class QuitOnSignal : public QObject
{
public:
    // Installs the handlers. Called first thing in main, before the application object exists,
    // so that no signal of the start-up is lost; one that comes before the event loop is only
    // marked, and start-up sees the mark between its steps.
    static void installHandlers();

    // Runs `onSignal` in the event loop after each signal, also for one that came earlier.
    explicit QuitOnSignal(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};
