#pragma once

#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/desktop/XdgAutostart.h"
#include "support/FakeClock.h"
#include "support/FakeOpener.h"
#include "support/ScriptedDialogs.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Counts the requests and answers each at once.
class RecordingPermission : public NotificationPermission
{
public:
    void request(Answer answer) override
    {
        ++requests;
        answer(granted, granted ? QString() : QStringLiteral("no notification service"));
    }
    int requests = 0;
    bool granted = true;
};

inline GroupData namedGroup(const QString& name, const QString& shortcut = {})
{
    GroupData g(name);
    ButtonData b;
    b.name = name + QStringLiteral(" button");
    b.text = QStringLiteral("text of ") + name;
    b.shortText = shortcut;
    g.buttons = {b};
    g.numButtons = 1;
    return g;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An offscreen application, temporary XDG folders, the platform answered by scripts and fakes,
// the real autostart entry, and the log captured.
class SettingsFixture : public UiFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        windowMoved = false;
        groupChanged = false;
        Services& s = services();
        s.dialogs = &dialogs;
        s.clock = &clock;
        s.opener = &opener;
        s.loginItem = &loginItem;
        s.notificationPermission = &permission;
        info = std::make_unique<Info>();
        dataFile = info->dataFileURL();
    }

    void TearDown() override
    {
        services() = Services();
        UiFixture::TearDown();
    }

    // The alerts asked so far, as "message | information".
    QStringList alerts() const
    {
        QStringList out;
        for (const ScriptedDialogs::Asked& a : dialogs.asked) {
            if (a.kind == QLatin1String("alert"))
                out.append(a.message + QStringLiteral(" | ") + a.information);
        }
        return out;
    }

    // What the data file holds now, read into a store of its own.
    QList<GroupData> groupsInDataFile()
    {
        if (!QFile::exists(dataFile))
            return {};
        Info reader;
        return reader.loadData(dataFile) ? reader.groups() : QList<GroupData>();
    }

    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeOpener opener;
    XdgAutostart loginItem{QStringLiteral("/opt/Zem Apps/zembrane")};
    RecordingPermission permission;
    std::unique_ptr<Info> info;
    QString dataFile;
};
