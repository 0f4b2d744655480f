/*
 * Turns the runs of braceColourRuns() into text formats whenever Qt asks for a block to be
 * highlighted. No block state is carried over, so a brace whose partner stands in another block
 * gets the error colour.
 */
#include "editor/BraceHighlighter.h"

#include "editor/BraceEditing.h"

#include <QTextCharFormat>

BraceHighlighter::BraceHighlighter(QTextDocument* document, QList<QColor> bracketColors,
                                   QColor errorColor)
    : QSyntaxHighlighter(document), m_bracketColors(std::move(bracketColors)),
      m_errorColor(errorColor)
{
}

QList<QColor> BraceHighlighter::defaultBracketColors()
{
    return {QColor(0x1f, 0x6f, 0xd1), QColor(0x2e, 0x8b, 0x57), QColor(0x8e, 0x44, 0xad),
            QColor(0xc0, 0x70, 0x1a)};
}

QColor BraceHighlighter::defaultErrorColor()
{
    return QColor(0xd0, 0x02, 0x1b);
}

void BraceHighlighter::highlightBlock(const QString& text)
{
    for (const BraceColourRun& run : braceColourRuns(text, int(m_bracketColors.size()))) {
        QTextCharFormat format;
        // The list's size was passed as the colour count, so a colour that is not negative is a
        // valid index.
        format.setForeground(run.colour < 0 ? m_errorColor : m_bracketColors[run.colour]);
        setFormat(int(run.start), int(run.length), format);
    }
}
