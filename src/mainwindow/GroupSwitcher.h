#pragma once

#include <QWidget>

// The switcher icon at the right of the group header, with the menu's label ". ." laid over it:
// a left click asks for the menu of groups. It ignores the mouse while disabled.
class GroupSwitcher : public QWidget
{
    Q_OBJECT
public:
    explicit GroupSwitcher(QWidget* parent = nullptr);

    // The icon's side follows the button height (height - 7), with 4 points around it.
    void setButtonHeight(int height);

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_iconSide = 18;
};
