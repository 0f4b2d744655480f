#pragma once

#include <QWidget>

class GroupSwitcher;

// Grid cell 0: the shown group's name, centred on one line over a bordered bezel, and the
// group switcher at its right.
class HeaderCell : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderCell(QWidget* parent = nullptr);

    void setGroupName(const QString& name);
    const QString& groupName() const { return m_name; }
    QString shownName() const;
    void setNameFont(const QFont& font);
    void setCellSize(int width, int height);
    GroupSwitcher* switcher() const { return m_switcher; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect nameRect() const;

    QString m_name;
    QFont m_font;
    GroupSwitcher* m_switcher;
};
