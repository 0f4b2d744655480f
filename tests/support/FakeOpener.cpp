/*
 * Requests are recorded even when the preset result is a failure.
 */
#include "support/FakeOpener.h"

bool FakeOpener::openUrl(const QUrl& url)
{
    urls.append(url);
    return urlResult;
}

Opener::Launch FakeOpener::openApplication(const QString& target)
{
    applications.append(target);
    return launchResult;
}
