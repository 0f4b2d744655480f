#pragma once

#include "platform/Dialogs.h"

// The program's dialogs, and none once a signal asked for the quit: a session that ends waits
// for nobody. Alerts are logged instead of shown; every other dialog counts as cancelled.
// Every call of Dialogs is forwarded here, so a new one needs its line in this class too.
class QuitAwareDialogs : public Dialogs
{
public:
    explicit QuitAwareDialogs(Dialogs& shown) : m_shown(shown) {}

    void alert(const QString& message, const QString& information) override;
    int choose(const QString& message, const QString& information, const QStringList& buttons,
               int cancelButton) override;
    std::optional<QString> askText(const TextPrompt& prompt) override;
    bool confirm(const QString& title, const QString& actionLabel) override;
    std::optional<QString> savePath(const QString& title, const QString& proposedName,
                                    const QString& startFolder) override;
    std::optional<QString> openPath(const QString& title, const QString& startFolder) override;
    std::optional<QString> openItem(const OpenPanel& panel) override;

private:
    Dialogs& m_shown;
};
