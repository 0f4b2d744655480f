#pragma once

#include "appearance/ButtonStyle.h"

#include <QAbstractButton>

// "Example button": a 30 point high button drawn as a main-window button with the pair being
// edited. Clicking it does nothing.
class ExampleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ExampleButton(QWidget* parent = nullptr);

    void setColors(qint64 textColor, qint64 backColor);
    const ButtonLook& look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonLook m_look;
};
