#pragma once

#include "DesktopSession.h"
#include "model/Info.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

// A group of one button, in one column of cells of `width` x `height`.
inline GroupData oneButtonGroup(const QString& name, const QString& buttonName, const QString& text,
                                int width, int height)
{
    GroupData group(name);
    ButtonData button;
    button.name = buttonName;
    button.text = text;
    group.buttons = {button};
    group.numButtons = 1;
    group.columns = 1;
    group.buttonWidth = width;
    group.buttonHeight = height;
    return group;
}

// Writes a data file of these groups that shows `shownGroup`, opens the main window at start
// and never looks for updates.
inline bool writeDataFile(const QString& path, const QList<GroupData>& groups, int shownGroup = 0)
{
    Info info;
    info.setGroups(groups);
    SettingsData settings;
    settings.numGroups = groups.size();
    settings.groupNum = shownGroup;
    settings.showOnStart = true;
    settings.checkForUpdates = false;
    info.setSettings(settings);
    return info.saveData(path);
}

// An end-to-end test on its own data and config folders, with a window manager running. The
// program is started by the test, once its data file is in place.
template <class Base = ::testing::Test> class DesktopTest : public Base
{
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "e2e";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dataHome = dir.filePath("data");
        configHome = dir.filePath("config");
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
        session = std::make_unique<DesktopSession>(dataHome, configHome);
        if (startsWindowManager()) {
            ASSERT_TRUE(session->startWindowManager());
        }
    }

    // Whether the desktop has a window manager; a test may run without one.
    virtual bool startsWindowManager() const { return true; }

    void TearDown() override
    {
        if (Base::HasFailure() && session)
            std::printf("program output:\n%s\n", qPrintable(session->programOutput()));
    }

    // The data file the program reads from these folders.
    static QString dataFilePath() { return Info().dataFileURL(); }
    // The groups the next start reads.
    static QList<GroupData> savedGroups()
    {
        Info saved;
        EXPECT_TRUE(saved.loadData(dataFilePath()));
        return saved.groups();
    }

    QTemporaryDir dir;
    QString dataHome;
    QString configHome;
    std::unique_ptr<DesktopSession> session;
};
