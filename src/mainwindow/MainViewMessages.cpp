// The main window's answers to the program's messages.
#include "mainwindow/FindGroup.h"
#include "mainwindow/MainTitleBar.h"
#include "mainwindow/MainView.h"
#include "mainwindow/SizeLimits.h"
#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "shell/SceneId.h"
#include "shell/Scenes.h"
#include "typing/TriggerMatcher.h"

#include <QLayout>

using Payload::readBool;
using Payload::readDouble;
using Payload::readInt;
using Payload::readString;

void MainView::subscribe()
{
    MessageBus& bus = MessageBus::instance();
    bus.subscribe(Messages::button, this,
                  [this](const QVariantMap& m) { receiveButtonMessage(m); });
    bus.subscribe(Messages::rollup, this, [this](const QVariantMap&) { rollUp(); });
    bus.subscribe(Messages::unroll, this, [this](const QVariantMap& m) { unroll(m); });
    bus.subscribe(Messages::close, this, [this](const QVariantMap&) { receiveCloseMessage(); });
    bus.subscribe(Messages::settings, this,
                  [](const QVariantMap&) { openWindow(SceneId::settings); });
    bus.subscribe(Messages::search, this, [](const QVariantMap&) { openWindow(SceneId::search); });
    // Released keys and modifier changes go to the trigger matcher while the window is open.
    bus.subscribe(Messages::key, this, [](const QVariantMap& m) {
        if (TriggerMatcher* matcher = TriggerMatcher::instance())
            matcher->receiveKeyMessage(m);
    });
    bus.subscribe(Messages::flags, this, [](const QVariantMap& m) {
        if (TriggerMatcher* matcher = TriggerMatcher::instance())
            matcher->receiveFlagsMessage(m);
    });
}

void MainView::receiveButtonMessage(const QVariantMap& userInfo)
{
    // The receiver belongs to the grid: a rolled-up window does not hear it.
    if (!m_showInterface || userInfo.isEmpty())
        return;
    // The first key that is present with a readable value decides; a value out of range
    // makes the message change nothing. The four sizes are the size window's previews for its
    // group: while another group is shown (a group command or the search window's "Show"
    // switched it), they are not for this layout. The layout as stored comes back from the
    // store, after every reshape and whenever an editing window closes.
    const bool isSize = readDouble(userInfo, QStringLiteral("width")) ||
                        readDouble(userInfo, QStringLiteral("height")) ||
                        readInt(userInfo, QStringLiteral("columns")) ||
                        readDouble(userInfo, QStringLiteral("fontSize"));
    if (isSize && m_groupNum != m_info.sizeGroup())
        return;
    if (const auto width = readDouble(userInfo, QStringLiteral("width"))) {
        if (const auto v = SizeLimits::accepted(*width, SizeLimits::maxButtonSize)) {
            m_buttonWidth = *v;
            m_layoutPosted = true;
            rebuild();
        }
        return;
    }
    if (const auto height = readDouble(userInfo, QStringLiteral("height"))) {
        if (const auto v = SizeLimits::accepted(*height, SizeLimits::maxButtonSize)) {
            m_buttonHeight = *v;
            m_layoutPosted = true;
            updateGrid();
            rebuild();
        }
        return;
    }
    if (const auto columns = readInt(userInfo, QStringLiteral("columns"))) {
        if (*columns >= 1) {
            m_numColumns = *columns;
            m_layoutPosted = true;
            updateGrid();
        }
        return;
    }
    if (const auto fontSize = readDouble(userInfo, QStringLiteral("fontSize"))) {
        if (const auto v = SizeLimits::accepted(*fontSize, SizeLimits::maxFontSize)) {
            m_buttonFontSize = *v;
            m_layoutPosted = true;
            rebuild();
        }
        return;
    }
    if (const auto buttons = readInt(userInfo, QStringLiteral("buttons"))) {
        const GroupData* group = shownGroup();
        if (group && *buttons >= 0 && *buttons <= group->buttons.size()) {
            m_numButton = *buttons;
            m_layoutPosted = true;
            updateGrid();
        }
        return;
    }
    if (const auto showButton = readInt(userInfo, QStringLiteral("showButton"))) {
        m_showButton = *showButton;
        if (const auto index = readInt(userInfo, QStringLiteral("showGroup"))) {
            if (*index >= 0 && *index < m_info.groups().size())
                selectGroup(int(*index), true);
        } else if (const auto name = readString(userInfo, QStringLiteral("showGroup"))) {
            const int index = findGroup(m_info.groups(), *name);
            if (index != -1)
                selectGroup(index, true);
        }
        return;
    }
    if (const auto editButton = readInt(userInfo, QStringLiteral("editButton"))) {
        if (const auto editGroup = readInt(userInfo, QStringLiteral("editGroup")))
            logLine(QStringLiteral("edit %1 %2").arg(*editGroup).arg(*editButton));
    }
}

void MainView::rollUp()
{
    if (m_info.disableMain())
        return;
    if (isVisible())
        storeFrameInto(m_groupNum);
    m_showInterface = false;
    layoutCells();
}

void MainView::unroll(const QVariantMap& userInfo)
{
    // A restore replaced the groups: the view's state and the trigger lists follow them at
    // once, also while an editing window holds disableMain; only the showing waits.
    const bool reset = readBool(userInfo, QStringLiteral("reset")).value_or(false);
    if (reset) {
        logLine(QStringLiteral("reset"));
        m_numGroup = int(m_info.groups().size());
        selectGroup(0, false);
        m_info.updateWatchLists();
    }
    if (m_info.disableMain())
        return;
    if (m_showInterface)
        return;
    const QSize rolledUp = size();
    m_showInterface = true;
    layoutCells();
    appear();
    // The title-bar double click's unroll (the one without a reset) springs open.
    if (!reset && isVisible()) {
        if (layout())
            layout()->activate();
        m_spring.play(rolledUp);
    }
}

void MainView::receiveCloseMessage()
{
    if (!windowMoved && !groupChanged)
        return;
    if (isVisible())
        storeFrameInto(m_groupNum);
    m_info.saveDataFile();
}

void MainView::disableMainChanged(bool value)
{
    logLine(QStringLiteral("disableMain changed to ") +
            (value ? QStringLiteral("true") : QStringLiteral("false")));
    m_titleBar->setMenuEnabled(!value);
    rebuild();
}
