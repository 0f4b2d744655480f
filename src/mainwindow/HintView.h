#pragma once

#include <QString>
#include <QWidget>

class Info;
class QLabel;
class TriggerMatcher;

// The small floating window that names the button a just-typed text shortcut will fire.
// It never takes the keyboard focus, and reports whether it shows through Info::hintActive.
class HintView : public QWidget
{
    Q_OBJECT
public:
    explicit HintView(Info& info, QWidget* parent = nullptr);
    ~HintView() override;

    // Lets the matcher open the hint scene (identifier and title `title`) and close it again.
    static void serve(TriggerMatcher& matcher);

    // The second line: the button's caption, " button in the ", the group's name, " group.".
    QString buttonGroup() const { return m_buttonGroup; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void hintAppear();
    void hintDisappear();
    void fillButtonGroup();
    void placeOnScreen();

    Info& m_info;
    QString m_buttonGroup;
    QLabel* m_firstLine;
    QLabel* m_secondLine;
};
