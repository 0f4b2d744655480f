#include "app/ZembraneApp.h"

#include "model/Info.h"
#include "platform/Log.h"

#include <QApplication>

int ZembraneApp::main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    logLine(QStringLiteral("App init"));
    sharedInfo = new Info;
    return app.exec();
}
