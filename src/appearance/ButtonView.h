#pragma once

#include <QWidget>

class Info;
class QLabel;
class QSlider;

// "Button settings": button width, height, caption font size and columns of group `sizeGroup`.
// Every change is shown at once in the main window through one single-key "ButtonMessage";
// "OK" stores the values in the group, "Cancel" and every other way of closing leave the group
// as it was. The window sets `disableMain` while it is open; when it clears it, the main window
// lays its group out from the store again. When the groups are replaced or reshaped while it
// is open, it neither stores nor posts for the group any more.
class ButtonView : public QWidget
{
    Q_OBJECT
public:
    // The four values, in the order in which they are stored.
    enum Value { Width, Height, FontSize, Columns };

    explicit ButtonView(Info& info, QWidget* parent = nullptr);
    ~ButtonView() override;

    double value(Value which) const { return m_rows[which].value; }
    // Sets a value as its slider does: posts it when it changed.
    void setValue(Value which, double value);
    QSlider* slider(Value which) const { return m_rows[which].slider; }
    QString valueText(Value which) const;
    // "OK" with true, "Cancel" with false.
    void closeWindow(bool save);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row
    {
        double value = 0;
        QSlider* slider = nullptr;
        QLabel* label = nullptr;
    };
    void onAppear();
    void onDisappear();
    bool groupIsCurrent() const;
    void post(Value which, double value) const;
    void showValue(Value which);

    Info& m_info;
    Row m_rows[4];
    bool m_saveSizeChanges = false;
    quint64 m_generation = 0;
    bool m_appeared = false;
    bool m_disappeared = false;
};
