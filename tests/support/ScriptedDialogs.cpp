/*
 * Stands in for the user's side of dialogs: each call first notes its kind and texts in one shared
 * list, so the order across kinds is kept, and then takes the next answer from a queue. The save,
 * open and item dialogs draw from the same path queue, so their answers must be queued in the
 * order the calls will come.
 */
#include "support/ScriptedDialogs.h"

// Takes answers first in, first out, and gives the fallback once the queue is empty. With
// confirmAnswers holding one true, the first confirm() returns true and the second false.
template <typename T> static T next(std::deque<T>& answers, T fallback)
{
    if (answers.empty())
        return fallback;
    T v = answers.front();
    answers.pop_front();
    return v;
}

void ScriptedDialogs::alert(const QString& message, const QString& information)
{
    asked.append({QStringLiteral("alert"), message, information});
}

int ScriptedDialogs::choose(const QString& message, const QString& information,
                            const QStringList& buttons, int cancelButton)
{
    asked.append({QStringLiteral("choose"), message, information});
    choices.append({buttons, cancelButton});
    // Without a script the result is -1, whatever cancelButton says; that value is only recorded.
    return next(chooseAnswers, -1);
}

std::optional<QString> ScriptedDialogs::askText(const TextPrompt& prompt)
{
    asked.append({QStringLiteral("askText"), prompt.message, prompt.information});
    prompts.append(prompt);
    return next(textAnswers, std::optional<QString>());
}

bool ScriptedDialogs::confirm(const QString& title, const QString&)
{
    asked.append({QStringLiteral("confirm"), title, QString()});
    return next(confirmAnswers, false);
}

std::optional<QString> ScriptedDialogs::savePath(const QString& title, const QString& proposedName,
                                                 const QString&)
{
    asked.append({QStringLiteral("savePath"), title, proposedName});
    return next(pathAnswers, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::openPath(const QString& title, const QString&)
{
    asked.append({QStringLiteral("openPath"), title, QString()});
    return next(pathAnswers, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::openItem(const OpenPanel& panel)
{
    asked.append({QStringLiteral("openItem"), panel.title, QString()});
    panels.append(panel);
    return next(pathAnswers, std::optional<QString>());
}
