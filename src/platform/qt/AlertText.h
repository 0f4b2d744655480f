#pragma once

#include <QWidget>

class QTextLayout;

// A text of an alert, shown as plain text in lines that fit the alert: it breaks between words,
// and within a word that is wider than a line (a long name, a path), so nothing runs past the
// alert's edge. It offers the width of about 80 characters and takes the height its lines need.
class AlertText : public QWidget
{
    Q_OBJECT
public:
    explicit AlertText(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Breaks the text into lines no wider than `width`; returns the height they take.
    int layOut(QTextLayout& layout, int width) const;

    QString m_text;
};
