#pragma once

#include "platform/Dialogs.h"

class DialogFocus;
class QDialog;

// The modal interactions as Qt dialogs. Each one floats above the program's windows, takes the
// keyboard while it is open (through `focus`) and shows the user's texts as plain text.
class QtDialogs : public Dialogs
{
public:
    // `focus` must outlive the dialogs.
    explicit QtDialogs(DialogFocus& focus);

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
    int run(QDialog& dialog);

    DialogFocus& m_focus;
};
