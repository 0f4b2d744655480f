#pragma once

#include "appearance/ButtonStyle.h"

#include <QAbstractButton>

// One button of the main window's grid: its caption as plain text ("R&D" shows as typed), cut
// to one line, in the look of its colour pair, its hint as tooltip. It never takes the focus.
class ButtonCell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ButtonCell(QWidget* parent = nullptr);

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    // The caption as painted at the cell's current size.
    QString shownCaption() const;
    void setColors(qint64 textColor, qint64 backColor);
    const ButtonLook& look() const { return m_look; }
    void setCaptionFont(const QFont& font);
    const QFont& captionFont() const { return m_font; }
    void setHint(const QString& hint);

signals:
    void buttonClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_index = 0;
    QString m_caption;
    ButtonLook m_look;
    QFont m_font;
};

// A tooltip that shows `text` verbatim, also when it looks like markup.
QString plainToolTip(const QString& text);
