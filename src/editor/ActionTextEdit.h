#pragma once

#include <QTextEdit>

// The editor of a button's action text. The text never keeps a line break or a tab: Return,
// Enter and Tab insert "{Enter}" and "{Tab}", and whatever else brings one in (a paste, a drop)
// is rewritten as part of the same undo step. Backspace right behind a brace group removes the
// whole group. Every edit is one step of the document's own undo.
class ActionTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit ActionTextEdit(QWidget* parent = nullptr);

    // The text as typed: a no-break space stays one.
    QString text() const;
    // Shows a button's text, rewritten; the load itself is no undo step.
    void loadText(const QString& text);
    // Replaces the selection with `command` as one undo step and puts the caret after it.
    void insertCommand(const QString& command);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyTextRule();
    bool deleteBraceGroup();

    bool m_rewriting = false;
};
