/*
 * Stands between the callers and the real dialogs and asks Quitting::bySignal() at the start of
 * each call. Without a quit by signal the call goes on unchanged to m_shown; with one it returns
 * at once with the answer of a cancelled dialog. A dialog that is already open when the signal
 * arrives is not closed here.
 */
#include "app/QuitAwareDialogs.h"

#include "platform/Log.h"
#include "platform/Quitting.h"

void QuitAwareDialogs::alert(const QString& message, const QString& information)
{
    if (!Quitting::bySignal()) {
        m_shown.alert(message, information);
        return;
    }
    logLine(QStringLiteral("Alert not shown while quitting: ") + message +
            (information.isEmpty() ? QString() : QLatin1Char(' ') + information));
}

int QuitAwareDialogs::choose(const QString& message, const QString& information,
                             const QStringList& buttons, int cancelButton)
{
    // The cancelled answer is -1 whatever cancelButton says.
    return Quitting::bySignal() ? -1 : m_shown.choose(message, information, buttons, cancelButton);
}

std::optional<QString> QuitAwareDialogs::askText(const TextPrompt& prompt)
{
    if (Quitting::bySignal())
        return std::nullopt;
    return m_shown.askText(prompt);
}

bool QuitAwareDialogs::confirm(const QString& title, const QString& actionLabel)
{
    // The && stops at the first false, so during such a quit confirm() answers false without
    // opening anything.
    return !Quitting::bySignal() && m_shown.confirm(title, actionLabel);
}

std::optional<QString> QuitAwareDialogs::savePath(const QString& title, const QString& proposedName,
                                                  const QString& startFolder)
{
    if (Quitting::bySignal())
        return std::nullopt;
    return m_shown.savePath(title, proposedName, startFolder);
}

std::optional<QString> QuitAwareDialogs::openPath(const QString& title, const QString& startFolder)
{
    if (Quitting::bySignal())
        return std::nullopt;
    return m_shown.openPath(title, startFolder);
}

std::optional<QString> QuitAwareDialogs::openItem(const OpenPanel& panel)
{
    if (Quitting::bySignal())
        return std::nullopt;
    return m_shown.openItem(panel);
}
