/*
 * Offers the palette as a drop-down whose rows are painted in their own colours. Row index and
 * colour number are the same thing, so choosing and showing need no lookup. colorRows computes the
 * row colours when the list is built and again on a palette change.
 */
#include "appearance/ColorPicker.h"

#include "appearance/AppColor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyledItemDelegate>
#include <algorithm>

QColor paletteRowColor(int number, const QColor& control)
{
    const QColor own = appColor(number, ColorNumbers::systemText).color;
    const double l1 = relativeLuminance(own);
    const double l2 = relativeLuminance(control);
    // Equal colours give 1.0. On white, luminance 0.9 gives 1.05 / 0.95 = 1.105 and keeps its
    // colour, while 0.95 gives 1.05 and falls back to black.
    const double ratio = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    if (ratio >= 1.1)
        return own;
    return isLightColor(control) ? QColor(Qt::black) : QColor(Qt::white);
}

ColorPicker::ColorPicker(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The styled delegate draws each row in its own foreground colour.
    setItemDelegate(new QStyledItemDelegate(this));
    for (const AppColor& entry : appColors())
        addItem(entry.name);
    // Runs after the entries are added, as it colours only the rows that exist.
    colorRows();
    // activated fires on the user's choice only, even of the entry already shown, and not on
    // setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            emit colorChosen(index);
    });
}

void ColorPicker::showColor(qint64 number)
{
    const QSignalBlocker block(this);
    setCurrentIndex(ColorNumbers::isValid(number) ? int(number) : -1);
}

void ColorPicker::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colorRows();
}

void ColorPicker::colorRows()
{
    // The rule measures against the control colour, so the list is drawn on it.
    const QColor control = QGuiApplication::palette().color(QPalette::Button);
    // Changing the view's palette, not this widget's, keeps changeEvent from being triggered again
    // from here.
    QPalette listPalette = view()->palette();
    listPalette.setColor(QPalette::Base, control);
    view()->setPalette(listPalette);
    for (int i = 0; i < count(); ++i)
        setItemData(i, paletteRowColor(i, control), Qt::ForegroundRole);
}
