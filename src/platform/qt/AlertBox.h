#pragma once

#include <QDialog>
#include <QDialogButtonBox>

class QAbstractButton;
class QLabel;
class QScrollArea;

// An alert: an icon, the message with its information below it, and a row of buttons. Both
// texts are shown by the program's own widgets (AlertText), as plain text wrapped within the
// alert. Texts too tall for the screen scroll, so the alert, frame included, never grows taller
// than the screen's available area and its buttons stay within reach.
class AlertBox : public QDialog
{
    Q_OBJECT
public:
    enum class Icon { Warning, Information };

    AlertBox(Icon icon, const QString& message, const QString& information);

    Icon icon() const { return m_icon; }
    // The texts as they were given, which the alert shows whole.
    const QString& message() const { return m_message; }
    const QString& information() const { return m_information; }

    // A button in the row; as on any button, a single '&' in `text` marks a mnemonic.
    QAbstractButton* addButton(const QString& text, QDialogButtonBox::ButtonRole role);
    QList<QAbstractButton*> buttons() const;
    // The button that Escape and the window's close button choose; without one they do nothing
    // and the alert closes only by a click.
    void setEscapeButton(QAbstractButton* button) { m_escape = button; }
    // The button that closed the alert; nullptr when it was closed otherwise (a reject()).
    QAbstractButton* clickedButton() const { return m_clicked; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sizes the texts' area for the screen the alert opens on.
    void fitToScreen();

    Icon m_icon;
    QString m_message;
    QString m_information;
    QLabel* m_iconLabel = nullptr;
    QScrollArea* m_textArea = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QAbstractButton* m_escape = nullptr;
    QAbstractButton* m_clicked = nullptr;
};
