#pragma once

#include "model/Records.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <set>

class ArrangeList;
class Info;
class QLabel;
class QMimeData;

// "Arrange Groups & Buttons": the groups and the buttons of one group, reordered by drag and
// drop; buttons dropped on a group row are copied to that group; a double click shows a group in
// the main window. Every change goes into the store at once and rebuilds the trigger lists;
// there is nothing to confirm or cancel. The window sets `disableMain` while it is open.
class GroupView : public QWidget
{
    Q_OBJECT
public:
    // The private drag forms of a row of each list: "generation group row" as text.
    static const QString groupRowMimeType;
    static const QString buttonRowMimeType;

    explicit GroupView(Info& info, QWidget* parent = nullptr);
    ~GroupView() override;

    int groupNum() const { return m_groupNum; }
    std::optional<int> selectedGroup() const { return m_selectedGroup; }

    void chooseGroup(int group);
    void switchToGroup(int group);
    bool dropButtons(const QList<ButtonData>& buttons, int group);
    void moveGroups(const std::set<int>& from, int to);
    void moveButtons(const std::set<int>& from, int to);
    void pickUpArrangeGroup();

    // What a drag of each row carries; the caller owns the data.
    QMimeData* groupDragData(int row) const;
    QMimeData* buttonDragData(int row) const;
    // A drop on the group list: a group row reorders (only from this window's own list), a
    // button copies to the group row under the pointer. Returns the action taken or refused.
    Qt::DropAction dropOnGroups(const QMimeData* data, int row, int insertBefore, QObject* source,
                                bool drop);
    // A drop on the button list: only this window's own button rows, which reorder.
    Qt::DropAction dropOnButtons(const QMimeData* data, int insertBefore, QObject* source,
                                 bool drop);

    ArrangeList* groupList() const { return m_groupList; }
    ArrangeList* buttonList() const { return m_buttonList; }
    QString groupsHeading() const;
    QString buttonsHeading() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onAppear();
    void onDisappear();
    void refresh();
    // The buttons of group `groupNum`; none when it names no group (the store was replaced).
    const QList<ButtonData>* shownButtons() const;

    Info& m_info;
    int m_groupNum = 0;
    std::optional<int> m_selectedGroup;
    ArrangeList* m_groupList = nullptr;
    ArrangeList* m_buttonList = nullptr;
    QLabel* m_groupsHeading = nullptr;
    QLabel* m_buttonsHeading = nullptr;
    QTimer m_singleClick; // a click counts once no double click follows it
    int m_clickedRow = -1;
    QElapsedTimer m_sinceDoubleClick;
    bool m_appeared = false;
    bool m_disappeared = false;
};
