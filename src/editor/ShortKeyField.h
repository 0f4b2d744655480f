#pragma once

#include "platform/InputBlock.h"

#include <QLineEdit>
#include <optional>

// The key-combination field: the user presses the combination itself. It shows the combination
// as text and never takes a key press as an edit of that text. While it has the keyboard, the
// user's keys count for no trigger: a combination pressed here is captured, never fired.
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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::optional<InputBlock> m_block;
};
