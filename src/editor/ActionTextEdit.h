#pragma once

#include <QHash>
#include <QTextEdit>

class QMimeData;

// The editor of a button's action text. The text never keeps a line feed or a tab: Return,
// Enter and Tab insert "{Enter}" and "{Tab}", and whatever else brings a line break or a tab in
// (a paste, a drop) is rewritten as part of the same undo step. A pasted or dropped text is read
// once and inserted as plain text. The other line breaks of a loaded text (a carriage return,
// CR LF, a line or paragraph separator, U+FDD0, U+FDD1) are the user's own: they show as line
// breaks and are given back as they were stored. Backspace right behind a brace group removes
// the whole group. Every edit is one step of the document's own undo.
class ActionTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit ActionTextEdit(QWidget* parent = nullptr);

    // The text as it is to be stored: a no-break space stays one, a kept line break is given back
    // as the characters it was loaded from.
    QString text() const;
    // Shows a button's text with its line feeds and tabs rewritten; the load itself is no undo
    // step.
    void loadText(const QString& text);
    // Replaces the selection with `command` as one undo step and puts the caret after it.
    void insertCommand(const QString& command);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The document's characters one for one (positions match), line breaks as line feeds.
    QString documentText() const;
    // The loaded characters of each kept line break, by document position.
    QHash<int, QString> keptBreaks() const;
    void applyTextRule();
    bool deleteBraceGroup();

    bool m_rewriting = false;
};
