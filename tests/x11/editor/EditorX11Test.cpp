// The key-combination field on the real X11 layer: xdotool presses the combination in the
// editor, and once the editor has stored it, the same combination pressed in another window
// types the button's text through the watch, the matcher and the key poster.
#include "app/SceneTable.h"
#include "editor/EditView.h"
#include "editor/ShortKey.h"
#include "editor/ShortKeyField.h"
#include "model/Info.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "shell/Scenes.h"
#include "support/WaitFor.h"
#include "support/X11KeyRoad.h"
#include "typing/TriggerMatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "editor_x11_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its clean-up at exit would talk to a display that is gone by then.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Control and Alt held while the key goes down and up, as a user presses a combination.
void pressControlAlt(const QString& key)
{
    xdotool({"keydown", "Control_L", "keydown", "Alt_L", "key", key, "keyup", "Alt_L", "keyup",
             "Control_L"});
}

struct Layout
{
    const char* name;
    const char* key; // the keysym xdotool presses
    int64_t keyCode; // the program key code of the key that gives it
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

class EditorX11 : public testing::TestWithParam<Layout>, protected X11KeyRoad
{
protected:
    void SetUp() override
    {
        application();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        const std::string display = std::getenv("DISPLAY");
        ASSERT_EQ(std::system(("setxkbmap -display " + display + " " + GetParam().name).c_str()),
                  0);
        ASSERT_NO_FATAL_FAILURE(startKeyRoad());

        GroupData mail(QStringLiteral("Mail"));
        ButtonData greeting;
        greeting.name = QStringLiteral("Greeting");
        greeting.text = QStringLiteral("Hello");
        ButtonData other;
        other.name = QStringLiteral("Other");
        other.shortText = QStringLiteral("zzq"); // a trigger, so the watch runs from the start
        mail.buttons = {greeting, other};
        info.setGroups({mail});
        for (const Scene& s : sceneTable(info)) {
            if (s.identifier == SceneId::editor)
                Scenes::registerScene(s);
        }
        MessageBus::instance().subscribe(Messages::key, &context, [this](const QVariantMap& m) {
            matcher.receiveKeyMessage(m);
        });
        MessageBus::instance().subscribe(Messages::flags, &context, [this](const QVariantMap& m) {
            matcher.receiveFlagsMessage(m);
        });
        info.updateWatchLists();
        ASSERT_TRUE(matcher.tapCreated());
    }

    void TearDown() override
    {
        dismissWindow(SceneId::editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        services() = Services();
        typedText.clear();
        const std::string display = std::getenv("DISPLAY");
        std::system(("setxkbmap -display " + display + " us").c_str());
    }

    // Opens the editor for the first button and gives its key-combination field the keyboard.
    EditView* openEditor()
    {
        info.setEditGroup(0);
        info.setEditButton(0);
        info.setEditNew(false);
        info.setDisableMain(true);
        auto* view = qobject_cast<EditView*>(openWindow(SceneId::editor));
        if (!view)
            return nullptr;
        if (!waitFor([&] { return QApplication::activeWindow() == view; }))
            return nullptr;
        waitFor([] { return false; }, 300); // the deferred focus step
        view->shortKeyField()->setFocus();
        waitFor([&] { return view->shortKeyField()->hasFocus(); });
        return view;
    }

    Info info;
    TriggerMatcher matcher{&info};
    QObject context;
};

TEST_P(EditorX11, CapturedCombinationFiresInAnotherWindow)
{
    const Layout& l = GetParam();
    const QString key = QString::fromLatin1(l.key);
    const QString display = QStringLiteral("Control-Option-") + key;

    EditView* view = openEditor();
    ASSERT_TRUE(view);
    pressControlAlt(key);
    ASSERT_TRUE(waitFor([&] { return view->shortKeyField()->text() == display; }))
        << view->shortKeyField()->text().toStdString();
    EXPECT_EQ(editShortKey, 0x600 + l.keyCode);
    // The middle button pastes nothing into the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("junk"), QClipboard::Selection);
    QTest::mouseClick(view->shortKeyField(), Qt::MiddleButton);
    EXPECT_EQ(view->shortKeyField()->text(), display);
    view->closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(info.groups()[0].buttons[0].shortKey, 0x600 + l.keyCode);

    // Shown again from the stored value.
    view = openEditor();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shortKeyField()->text(), display);
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(receiver.focus());
    receiver.clear();
    pressControlAlt(key);
    ASSERT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == "Hello"; }))
        << receiver.typedText().toStdString();
}

// On the German layout the key that gives "z" is the one that gives "y" on the U.S. layout.
INSTANTIATE_TEST_SUITE_P(Layouts, EditorX11,
                         testing::Values(Layout{"us", "k", 40}, Layout{"de", "z", 16}),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
