#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Every modal interaction goes through here, so tests answer from a script and nothing modal
// ever blocks a test. The real implementation lives in platform/qt.
class Dialogs
{
public:
    struct TextPrompt
    {
        QString windowTitle; // e.g. "Variable input"
        QString message;     // the question
        QString information; // the smaller text below it; may be empty
        QString defaultText; // what the field holds when shown
        QString placeholder; // shown in the empty field, e.g. "Enter value"
        QString acceptLabel = QStringLiteral("OK");
        QString cancelLabel = QStringLiteral("Cancel");
        // The accept button stays disabled while the text, trimmed, is empty.
        bool requireText = false;
    };

    // An open panel for one item.
    struct OpenPanel
    {
        QString title;
        bool files = true;       // files may be chosen
        bool folders = false;    // folders may be chosen
        QStringList nameFilters; // e.g. "Applications (*.desktop)"; empty: every file
        QString startFolder;     // empty: the panel's own choice
    };

    virtual ~Dialogs() = default;

    // A warning alert with one "OK" button; returns when the user closed it.
    virtual void alert(const QString& message, const QString& information) = 0;
    // An informational alert with the given buttons; returns the index of the chosen one,
    // or -1 when it was closed otherwise. The button at `cancelButton` is also chosen by Escape
    // and by the window's close button; without one (-1), the alert closes only by a click.
    virtual int choose(const QString& message, const QString& information,
                       const QStringList& buttons, int cancelButton) = 0;
    // A text field in an alert: the text when accepted, none when cancelled.
    virtual std::optional<QString> askText(const TextPrompt& prompt) = 0;
    // A confirmation with one destructive-free action (e.g. "Delete") and the standard cancel.
    virtual bool confirm(const QString& title, const QString& actionLabel) = 0;
    // Save and open panels: the chosen path, or none when cancelled.
    virtual std::optional<QString> savePath(const QString& title, const QString& proposedName,
                                            const QString& startFolder) = 0;
    virtual std::optional<QString> openPath(const QString& title, const QString& startFolder) = 0;
    // The chosen file's or folder's path, or none when cancelled. Without an implementation of
    // its own a backend offers its file panel.
    virtual std::optional<QString> openItem(const OpenPanel& panel)
    {
        return openPath(panel.title, panel.startFolder);
    }
};
