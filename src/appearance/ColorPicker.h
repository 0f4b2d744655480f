#pragma once

#include <QColor>
#include <QComboBox>

// The colour a palette entry's name is drawn in, on a list whose background is `control`: the
// entry's own colour when it stands out from the background (WCAG contrast ratio at least 1.1),
// else black on a light background and white on a dark one.
QColor paletteRowColor(int number, const QColor& control);

// A pop-up list of the 17 palette entries, each named in the colour paletteRowColor gives it.
// Its value is a colour number; a number outside the palette shows no entry as chosen.
class ColorPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);

    // Shows `number` as chosen, without emitting colorChosen.
    void showColor(qint64 number);

signals:
    // The user chose an entry.
    void colorChosen(int number);

protected:
    void changeEvent(QEvent* event) override;

private:
    void colorRows();
};
