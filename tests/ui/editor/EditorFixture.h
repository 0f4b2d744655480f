/*
 * Gives each editor test a private world: a temporary data folder, a fake U.S. key table, scripted
 * dialogs and just the editor's scene, all on one QApplication shared by the process. SetUp()
 * points process-wide state at members of the fixture, and TearDown() closes the editor before it
 * takes that state back. A test prepares info, calls open(), drives the returned view, and then
 * reads the store, log and posted.
 */
#pragma once

#include "app/SceneTable.h"
#include "editor/ActionTextEdit.h"
#include "editor/EditView.h"
#include "editor/FuncList.h"
#include "model/Info.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "shell/Scenes.h"
#include "support/FakeKeyboardLayout.h"
#include "support/ScriptedDialogs.h"
#include "typing/KeyTables.h"
#include "typing/TriggerMatcher.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QApplication& editorTestApplication()
{
    // QApplication keeps a reference to argc and the argv pointers, so they must live as long as
    // it does. The application is created once and is not deleted.
    static int argc = 1;
    static char name[] = "editor_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// An offscreen application with the editor's scene, a store in a temporary data folder, the
// U.S. key table, scripted dialogs, the log and the "ButtonMessage" posts captured.
class EditorFixture : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        editorTestApplication();
        // The list outlives a suite, so a later suite in the same process finds it filled and
        // skips the load.
        if (funcList.isEmpty())
            loadFuncList();
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // On Linux, Qt's standard paths follow these variables, so paths looked up from here on
        // lie in the temporary folder and not in the user's own data.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        Log::setSink([this](const QString& line) { log.append(line); });
        keyboardLayoutTable = FakeKeyboardLayout().table;
        services().dialogs = &dialogs;
        for (const Scene& s : sceneTable(info)) {
            if (s.identifier == SceneId::editor)
                Scenes::registerScene(s);
        }
        MessageBus::instance().subscribe(Messages::button, &context,
                                         [this](const QVariantMap& m) { posted.append(m); });
    }

    void TearDown() override
    {
        if (editor)
            editor->close();
        // A window that was closed may only be marked for deleteLater(). No event loop runs after
        // the test body, so such deletions are carried out here, while info and dialogs still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        services() = Services();
        Log::setSink({});
        typedText.clear();
        keyboardLayoutTable = KeyTable();
    }

    // Opens the editor as the button menus do, and waits for its deferred frame and focus step.
    EditView* open(int group, int button, bool isNew)
    {
        info.setEditGroup(group);
        info.setEditButton(button);
        info.setEditNew(isNew);
        info.setDisableMain(true);
        // The cast gives null when no window opened or it has another class. ASSERT cannot be used
        // in a function that returns a value, so the failure is recorded and the caller gets
        // nullptr.
        editor = qobject_cast<EditView*>(openWindow(SceneId::editor));
        EXPECT_TRUE(editor);
        if (!editor)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(300);
        return editor;
    }

    // Appends a new button as the "New button" menu does; returns its index.
    int appendNewButton(int group)
    {
        // The append changes the shape of the list and is announced as Reshape; the name follows
        // as an ordinary edit. With 3 buttons before the call, the returned index is 3.
        info.updateGroups(
            [group](QList<GroupData>& groups) { groups[group].buttons.append(ButtonData()); },
            Info::GroupsChange::Reshape);
        info.updateGroups([group](QList<GroupData>& groups) {
            groups[group].buttons.last().name = QStringLiteral("New");
        });
        return int(info.groups()[group].buttons.size()) - 1;
    }

    QTemporaryDir dir;
    QStringList log;
    ScriptedDialogs dialogs;
    Info info;
    QObject context;
    QList<QVariantMap> posted;
    // Becomes null by itself when the window is deleted, so TearDown() can tell whether there is
    // still an editor to close.
    QPointer<EditView> editor;
};
