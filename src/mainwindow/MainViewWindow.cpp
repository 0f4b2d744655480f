// The main window as a window: its frame in stored coordinates, moves and closing.
#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "platform/MessageBus.h"
#include "shell/FrameGeometry.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>

Rect MainView::storedFrame() const
{
    // While the unroll springs open, the frame it opens to.
    return toStoredFrame(QRect(m_placement->askedPlace(), m_spring.finalSize()),
                         mainScreenGeometry());
}

void MainView::applyFrame(const Rect& frame)
{
    QRect target = toQtFrame(frame, mainScreenGeometry());
    if (!frameOnSomeScreen(target, screenGeometries()))
        return;
    target = keepTopOnScreen(target, availableScreenGeometries());
    m_placement->place(target.topLeft());
}

void MainView::storeFrameInto(int group)
{
    if (group < 0 || group >= m_info.groups().size())
        return;
    // A size preview is no part of the group's frame: the window's place is stored with the
    // size that the layout the store holds gives it, and the preview stays on show.
    const Rect frame =
        toStoredFrame(QRect(m_placement->askedPlace(), storedLayoutSize()), mainScreenGeometry());
    m_info.updateGroups(
        [group, frame](QList<GroupData>& groups) { groups[group].winRect = frame; });
}

void MainView::closeEvent(QCloseEvent* event)
{
    MessageBus::instance().post(Messages::close);
    event->accept();
}
