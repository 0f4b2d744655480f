#pragma once

#include "platform/Desktop.h"

#include <QList>

// Records what it was asked to open; answers with `urlResult` and `launchResult`.
class FakeOpener : public Opener
{
public:
    bool openUrl(const QUrl& url) override;
    Launch openApplication(const QString& target) override;

    QList<QUrl> urls;
    QStringList applications;
    bool urlResult = true;
    Launch launchResult{true, QStringLiteral("Editor"), {}};
};
