/*
 * Works out what a catalogue entry puts into the action text, and asks for an item where the entry
 * needs one. openEntryOf() sorts the entry by its text, openPanelFor() describes the panel,
 * choosePath() runs it, and commandInsertion() builds the text and the selection from the result.
 * A single blank means "nothing chosen" between the last two steps. No state is kept here; the
 * caller hands each result on.
 */
#include "editor/CommandInsertion.h"

#include "platform/Log.h"
#include "platform/Services.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

const QString blank = QStringLiteral(" ");

// An entry listed here must end in a one-character example and "}", because commandInsertion()
// selects the character before the last one.
bool isExampleEntry(const QString& text)
{
    static const QStringList examples = {"{F1}",     "{Keypad0}", "{Shift a}",
                                         "{Ctrl c}", "{Cmd a}",   "{Option a}"};
    return examples.contains(text);
}

// The machine's own applications folder: the first system-wide folder of desktop entries.
QString applicationsFolder()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        if (folder != own && QDir(folder).exists())
            return folder;
    }
    return QString();
}

void setFloating(QWidget* window, bool floating)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, floating);
    // In place: QWidget::setWindowFlags() would hide a shown window.
    window->overrideWindowFlags(flags);
    // overrideWindowFlags() changes only the widget's own record, so the native window, once there
    // is one, has to be told as well.
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

} // namespace

// The whole text must match, with the blank at its end and no "}": "{OpenApp}" gives None.
OpenEntry openEntryOf(const QString& entryText)
{
    if (entryText == u"{OpenApp ")
        return OpenEntry::Application;
    if (entryText == u"{OpenFile ")
        return OpenEntry::File;
    if (entryText == u"{OpenFolder ")
        return OpenEntry::Folder;
    if (entryText == u"{OpenWebsite ")
        return OpenEntry::Website;
    return OpenEntry::None;
}

Dialogs::OpenPanel openPanelFor(OpenEntry entry)
{
    Dialogs::OpenPanel panel;
    switch (entry) {
    case OpenEntry::Application:
        panel.title = QStringLiteral("Select application to open");
        panel.nameFilters = {QStringLiteral("Applications (*.desktop)")};
        panel.startFolder = applicationsFolder();
        break;
    case OpenEntry::File:
        panel.title = QStringLiteral("Select file to open");
        break;
    case OpenEntry::Folder:
        panel.title = QStringLiteral("Select folder to open");
        panel.files = false;
        panel.folders = true;
        break;
    case OpenEntry::None:
    case OpenEntry::Website:
        break;
    }
    return panel;
}

CommandInsertion commandInsertion(const QString& entryText, const QString& chosen)
{
    CommandInsertion insertion;
    insertion.text = entryText;
    bool selectExample = isExampleEntry(entryText);
    switch (openEntryOf(entryText)) {
    case OpenEntry::Application:
    case OpenEntry::File:
    case OpenEntry::Folder:
        // With nothing chosen "{OpenFile " becomes 12 characters long, and the selection (10, 1)
        // covers the blank where the path belongs. A chosen item leaves the caret behind the "}".
        insertion.text += chosen + u'}';
        selectExample = chosen == blank;
        break;
    case OpenEntry::Website:
        insertion.text += QStringLiteral("https:// }");
        selectExample = true;
        break;
    case OpenEntry::None:
        break;
    }
    // In "{Shift a}", 9 characters long, the selection starts at 7 and covers the "a". The size
    // test keeps the start from going below 0.
    if (selectExample && insertion.text.size() >= 2) {
        insertion.selectionStart = insertion.text.size() - 2;
        insertion.selectionLength = 1;
    } else {
        insertion.selectionStart = insertion.text.size();
    }
    return insertion;
}

QString choosePath(const Dialogs::OpenPanel& panel, QWidget* window)
{
    QString result = blank;
    Dialogs* dialogs = services().dialogs;
    if (window && dialogs) {
        // A window that stays on top could cover the panel, so it stops floating until the panel
        // has returned.
        setFloating(window, false);
        const std::optional<QString> path = dialogs->openItem(panel);
        setFloating(window, true);
        window->raise();
        window->activateWindow();
        // A cancelled panel has no value; an empty path is a value but counts as nothing chosen
        // too. Both leave the blank in `result`.
        if (!path) {
            logLine(QStringLiteral("Panel cancelled."));
        } else if (!path->isEmpty()) {
            logLine(QStringLiteral("Selected file: ") + *path);
            result = QString::fromLatin1(QUrl::fromLocalFile(*path).toEncoded());
        }
    }
    logLine(QStringLiteral("selected: ") + result);
    return result;
}
