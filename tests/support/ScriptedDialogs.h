#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>
#include <deque>

// Answers every modal interaction from a script and records what was asked.
// An interaction with no scripted answer is cancelled (alerts just return).
class ScriptedDialogs : public Dialogs
{
public:
    struct Asked
    {
        QString kind; // "alert", "choose", "askText", "confirm", "savePath", "openPath",
                      // "openItem"
        QString message;
        QString information;
    };
    // The buttons of a "choose" and the one that Escape chooses.
    struct Choice
    {
        QStringList buttons;
        int cancelButton = -1;
    };

    std::deque<int> chooseAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> pathAnswers;
    QList<Asked> asked;
    QList<Choice> choices;
    QList<TextPrompt> prompts;
    QList<OpenPanel> panels;

    void alert(const QString& message, const QString& information) override;
    int choose(const QString& message, const QString& information, const QStringList& buttons,
               int cancelButton) override;
    std::optional<QString> askText(const TextPrompt& prompt) override;
    bool confirm(const QString& title, const QString& actionLabel) override;
    std::optional<QString> savePath(const QString& title, const QString& proposedName,
                                    const QString& startFolder) override;
    std::optional<QString> openPath(const QString& title, const QString& startFolder) override;
    std::optional<QString> openItem(const OpenPanel& panel) override;
};
