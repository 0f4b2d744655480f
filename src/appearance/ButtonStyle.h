#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// How a button with a pair of colour numbers looks. Background number 15 keeps the desktop's
// bordered push button and colours only the text; any other background draws a plain button
// filled with that colour, its corners rounded.
struct ButtonLook
{
    bool bordered = true;
    QColor text;
    QColor fill; // the plain look only
    qreal cornerRadius = 4;
};

// Numbers outside 0..16 are drawn as the default pair (text 16 on background 15).
ButtonLook conditionalButtonLook(qint64 tColor, qint64 bColor);

struct ButtonPaintState
{
    bool pressed = false;
    bool hovered = false;
    bool enabled = true;
};

// Paints `look` into `rect` of `widget`: the bezel or the rounded fill, then `caption` as plain
// text on one line, centred and cut with an ellipsis when it is too wide.
void paintConditionalButton(QPainter& painter, const QWidget* widget, const QRect& rect,
                            const ButtonLook& look, const QString& caption, const QFont& font,
                            const ButtonPaintState& state);

// Only the bezel of the bordered look (the header cell draws its own content over it).
void paintBorderedBezel(QPainter& painter, const QWidget* widget, const QRect& rect,
                        const ButtonPaintState& state);
