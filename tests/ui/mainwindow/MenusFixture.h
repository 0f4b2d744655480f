#pragma once

#include "MainViewFixture.h"
#include "platform/Services.h"
#include "shell/MenuModel.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <functional>

// Scripted dialogs whose confirmation can run something while it is "open".
class ConfirmingDialogs : public ScriptedDialogs
{
public:
    std::function<void()> whileConfirming;
    bool confirm(const QString& title, const QString& actionLabel) override
    {
        if (whileConfirming)
            whileConfirming();
        return ScriptedDialogs::confirm(title, actionLabel);
    }
};

// The groups of the data file as the next start reads them.
inline QList<GroupData> savedGroups(Info& info)
{
    Info reader;
    EXPECT_TRUE(reader.loadData(info.dataFileURL()));
    return reader.groups();
}

class MenusFixture : public MainViewFixture
{
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        services().dialogs = &dialogs;
    }
    void TearDown() override
    {
        MainViewFixture::TearDown();
        services() = Services();
    }

    bool dataFileSaved() { return QFile::exists(info->dataFileURL()); }
    QStringList groupNames() const
    {
        QStringList names;
        for (const GroupData& g : info->groups())
            names.append(g.name);
        return names;
    }
    QStringList buttonNames(int group) const
    {
        QStringList names;
        for (const ButtonData& b : info->groups().at(group).buttons)
            names.append(b.name);
        return names;
    }

    ConfirmingDialogs dialogs;
};

// One line per entry: title | description | enabled ("-" for a divider), submenus indented.
inline QStringList describe(const QList<MenuModel::Entry>& entries, const QString& indent = {})
{
    QStringList out;
    for (const MenuModel::Entry& e : entries) {
        if (e.kind == MenuModel::Entry::Kind::Divider) {
            out.append(indent + QStringLiteral("-"));
            continue;
        }
        out.append(indent + e.title + QStringLiteral(" | ") + e.description +
                   (e.enabled ? QString() : QStringLiteral(" | off")));
        if (e.kind == MenuModel::Entry::Kind::Submenu)
            out.append(describe(e.submenu, indent + QStringLiteral("  ")));
    }
    return out;
}

inline void choose(const MenuModel& model, const QStringList& path)
{
    const QList<MenuModel::Entry>* level = &model.entries();
    for (qsizetype i = 0; i < path.size(); ++i) {
        const MenuModel::Entry* found = nullptr;
        for (const MenuModel::Entry& e : *level) {
            if (e.kind != MenuModel::Entry::Kind::Divider && e.title == path.at(i))
                found = &e;
        }
        ASSERT_NE(found, nullptr) << path.at(i).toStdString();
        if (i + 1 == path.size()) {
            ASSERT_TRUE(found->enabled) << path.at(i).toStdString();
            ASSERT_TRUE(bool(found->action)) << path.at(i).toStdString();
            found->action();
        }
        level = &found->submenu;
    }
}
