/*
 * Paints plain text through a QTextLayout that is built anew for each measurement and each paint.
 * The size hints and paintEvent share layOut, so the height reported for a width is the height the
 * drawn lines take. Widths from outside include the contents margins; layOut gets the width
 * without them.
 */
#include "platform/qt/AlertText.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace {

// The width a text offers before it wraps, in average characters (as a wrapping label's).
constexpr int preferredCharacters = 80;

} // namespace

AlertText::AlertText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and wrapped lines could be cut off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The text is only painted, so assistive tools get it from here.
    setAccessibleName(text);
}

int AlertText::layOut(QTextLayout& layout, int width) const
{
    // Line breaks of the text stay line breaks.
    QString shown = m_text;
    // QTextLayout breaks a line at this separator, not at "\n".
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(layoutDirection());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = fontMetrics().leading();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins wider than the widget make `width` negative; one pixel is the least.
        line.setLineWidth(std::max(1, width));
        // Leading goes above every line, the first too: three lines of height 15 with leading 2
        // take 51.
        y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return int(std::ceil(y));
}

int AlertText::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    QTextLayout layout;
    return layOut(layout, width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

QSize AlertText::sizeHint() const
{
    // As wide as the widest line at the preferred width, which is the whole text when it is
    // shorter.
    const int preferred = fontMetrics().averageCharWidth() * preferredCharacters;
    QTextLayout layout;
    layOut(layout, preferred);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    const QMargins margins = contentsMargins();
    // Rounded up, or the widest line would wrap again at its own width: 212.4 gives 213 plus
    // margins.
    const int width =
        std::min(preferred, int(std::ceil(widest))) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

// Four characters are enough because layOut can break within words; the height grows to match.
QSize AlertText::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().averageCharWidth() * 4 + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void AlertText::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout;
    layOut(layout, area.width());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, area.topLeft());
}

void AlertText::changeEvent(QEvent* event)
{
    // Another font moves the line breaks, so the parent layout has to ask for the sizes again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
