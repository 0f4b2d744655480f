#pragma once

#include "platform/Log.h"

#include <QApplication>
#include <QStringList>

// One QApplication for the whole test program, and the diagnostic lines it prints.
inline QApplication* testApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return app;
}

struct LogCapture
{
    QStringList lines;
    LogCapture()
    {
        Log::setSink([this](const QString& l) { lines.append(l); });
    }
    ~LogCapture() { Log::setSink({}); }
};
