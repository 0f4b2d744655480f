/*
 * Hands the alert to the Dialogs service, or logs both texts as one line when none is set.
 */
#include "platform/Alerts.h"

#include "platform/Log.h"
#include "platform/Quitting.h"
#include "platform/Services.h"

void showAlert(const QString& message, const QString& information)
{
    if (!services().dialogs) {
        logLine(message + QLatin1Char(' ') + information);
        return;
    }
    services().dialogs->alert(message, information);
    // After a signal, the return of alert() is not logged as a click.
    if (!Quitting::bySignal())
        logLine(QStringLiteral("OK button clicked."));
}
