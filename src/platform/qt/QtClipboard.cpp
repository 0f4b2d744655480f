#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString QtClipboard::text()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

bool QtClipboard::setText(const QString& text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    // On X11 the text is ours to serve only when we took the selection.
    return clipboard->ownsClipboard() && clipboard->text(QClipboard::Clipboard) == text;
}
