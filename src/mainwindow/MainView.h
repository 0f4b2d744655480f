#pragma once

#include "model/Records.h"
#include "shell/FrameSpring.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class ButtonCell;
class HeaderCell;
class Info;
class QMenu;
class MainTitleBar;
class WindowPlacement;

// The main window "Zembrane": the shown group's buttons in a grid filled column by column,
// with the group header as the first cell. A frameless window that floats above the others,
// never takes the keyboard focus and draws its own title bar. While it exists it answers the
// program's messages, hands "KeyMessage" and "FlagsMessage" to TriggerMatcher::instance(), and
// runs a 60-second timer for the weekly update check.
//
// Hooks for the shell:
// - titleBarDoubleClicked() is emitted on a double click on the title bar; the launch handler
//   connects its roll-up toggle to it (the window itself only answers the messages).
// - titleMenu() (mainwindow/TitleMenu.h) is the title label's menu; the launch handler adds
//   "Search" and "Settings" to it, and the status menu's other entries while the desktop has
//   no status area.
// - Close the window with close() (or dismissWindow): that posts "CloseMessage" and saves when
//   needed.
class MainView : public QWidget
{
    Q_OBJECT
public:
    explicit MainView(Info& info, QWidget* parent = nullptr);
    ~MainView() override;

    // Shows group `group`, first storing the window's frame into the group shown so far when
    // `saveFrame` is set; applies the new group's stored frame. An index past the end of the
    // list shows the nearest group and leaves the stored group number as it was.
    void selectGroup(int group, bool saveFrame);
    void updateGrid();
    void buttonClicked(int index);
    void cycleGroup(bool backwards);
    void minuteTick();

    void receiveButtonMessage(const QVariantMap& userInfo);
    void rollUp();
    void unroll(const QVariantMap& userInfo);
    void receiveCloseMessage();
    void disableMainChanged(bool value);

    // The window's state, as the handlers and the cells use it.
    int groupNum() const { return m_groupNum; }
    int numGroup() const { return m_numGroup; }
    qint64 numButton() const { return m_numButton; }
    qint64 numColumns() const { return m_numColumns; }
    qint64 numPerCol() const { return m_numPerCol; }
    double buttonWidth() const { return m_buttonWidth; }
    double buttonHeight() const { return m_buttonHeight; }
    double buttonFontSize() const { return m_buttonFontSize; }
    bool showInterface() const { return m_showInterface; }
    qint64 showButton() const { return m_showButton; }

    MainTitleBar* titleBar() const { return m_titleBar; }
    HeaderCell* headerCell() const { return m_header; }
    // The visible cell of button `index` of the shown group, or null.
    ButtonCell* buttonCell(int index) const;
    // The switcher's menu of groups, built each time it opens.
    QMenu* buildGroupMenu();

    // The context menus of the group name and of button `index` (mainwindow/GroupMenu.h,
    // ButtonMenu.h), built each time they open; neither opens while disableMain is set. They
    // return the menu shown, or null.
    QMenu* showGroupContextMenu(const QPoint& globalPos);
    QMenu* showButtonContextMenu(int index, const QPoint& globalPos);
    // After the menus add or remove groups and buttons: the group count, and the shown group's
    // button count and columns with the grid laid out again.
    void setNumGroup(int numGroup) { m_numGroup = numGroup; }
    void refreshButtonCount();

    // The window's frame in stored coordinates: its own client area (a frameless window), at the
    // place asked for that shows it where it stands, whatever offset a window manager adds.
    // Applying a frame that lies on no screen does nothing.
    Rect storedFrame() const;
    void applyFrame(const Rect& frame);

signals:
    void titleBarDoubleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void subscribe();
    void appear();
    void rebuild();
    void readLayout();
    // The window's size at the shown group's layout as the store holds it, whatever a size
    // preview shows.
    QSize storedLayoutSize() const;
    void layoutCells();
    void storeFrameInto(int group);
    const GroupData* shownGroup() const;
    QFont captionFont() const;
    int cellWidth() const;
    int cellHeight() const;

    Info& m_info;
    MainTitleBar* m_titleBar = nullptr;
    QWidget* m_content = nullptr;
    HeaderCell* m_header = nullptr;
    QList<ButtonCell*> m_cells;
    QTimer m_minuteTimer;
    QPointer<QMenu> m_groupMenu;
    QPointer<QMenu> m_contextMenu;
    bool m_lastDisableMain = false;
    WindowPlacement* m_placement = nullptr;
    // The title-bar double click's unroll.
    FrameSpring m_spring{this};

    double m_buttonHeight = 20;
    double m_buttonWidth = 110;
    int m_groupNum = 0;
    int m_buttonNum = 0;
    int m_numGroup = 1;
    qint64 m_numButton = 1;
    qint64 m_numColumns = 1;
    qint64 m_numPerCol = 0;
    double m_buttonFontSize = 13;
    bool m_showInterface = true;
    qint64 m_showButton = -1;
    // The store's groups generation that the layout values above were read at.
    quint64 m_layoutGeneration = 0;
    // A message set one of the layout values above since they were read: the window shows a
    // size preview, not the group as stored.
    bool m_layoutPosted = false;
};
