#pragma once

#include <QColor>
#include <QList>
#include <QSyntaxHighlighter>

// Colours the brace groups of a command text by their depth, so the user sees which "{" belongs
// to which "}" and which brace has no partner. Only the colour changes; the font stays the text's.
class BraceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    BraceHighlighter(QTextDocument* document, QList<QColor> bracketColors, QColor errorColor);

    // The colours the action text uses.
    static QList<QColor> defaultBracketColors();
    static QColor defaultErrorColor();

protected:
    void highlightBlock(const QString& text) override;

private:
    QList<QColor> m_bracketColors;
    QColor m_errorColor;
};
