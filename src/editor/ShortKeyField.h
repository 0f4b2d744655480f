#pragma once

#include <QLineEdit>

// The key-combination field: the user presses the combination itself. It shows the combination
// as text and never takes a key press as an edit of that text.
class ShortKeyField : public QLineEdit
{
    Q_OBJECT
public:
    explicit ShortKeyField(QWidget* parent = nullptr);

signals:
    // Tab was pressed: the focus goes on to the action text.
    void tabPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
