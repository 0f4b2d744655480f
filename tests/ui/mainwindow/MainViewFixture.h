/*
 * Supplies the group builder and the fixture for main window tests. A test calls setGroups() and
 * then open(), which builds a view on the fixture's store; later changes go through info and show
 * in that view.
 */
#pragma once

#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "support/UiFixture.h"
#include "support/WaitFor.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline GroupData makeGroup(const QString& name, int buttons, int columns = 1, int width = 120,
                           int height = 25, int fontSize = 13)
{
    GroupData group(name);
    group.columns = columns;
    group.buttonWidth = width;
    group.buttonHeight = height;
    group.fontSize = fontSize;
    // makeGroup("Mail", 2) gives the captions Mail0 and Mail1 with the texts "text 0" and "text
    // 1", so a test can tell from a caption which group a cell came from.
    for (int i = 0; i < buttons; ++i) {
        ButtonData button;
        button.name = name + QString::number(i);
        button.text = QStringLiteral("text %1").arg(i);
        group.buttons.append(button);
    }
    group.numButtons = buttons;
    return group;
}

// An offscreen application, a store in a temporary data folder, and the log captured.
class MainViewFixture : public UiFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's own SetUp(), so it is checked here to
        // stop this one too. The two flags below outlive a test and must start false.
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        windowMoved = false;
        groupChanged = false;
        info = std::make_unique<Info>();
    }

    void TearDown() override
    {
        // The view works on *info, so it goes first, while the store still exists.
        view.reset();
        UiFixture::TearDown();
    }

    void setGroups(const QList<GroupData>& groups, int groupNum = 0)
    {
        info->setGroups(groups);
        info->updateSettings([&](SettingsData& s) { s.groupNum = groupNum; });
    }

    MainView& open(bool show = true)
    {
        // Replaces an earlier view, so a reference from a previous open() must not be used after
        // this.
        view = std::make_unique<MainView>(*info);
        if (show) {
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        }
        return *view;
    }

    std::unique_ptr<Info> info;
    std::unique_ptr<MainView> view;
};
