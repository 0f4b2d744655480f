#pragma once

#include <QProxyStyle>

// No text field of the program draws a focus ring: a focused field keeps the frame it has
// unfocused. Fields that want an outline draw their own.
class NoFocusRingStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Makes it the application's style, on top of the style in use.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
