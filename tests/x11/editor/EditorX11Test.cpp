// The editor on the real X11 layer. The key-combination field: xdotool presses the combination in
// the editor, and once the editor has stored it, the same combination pressed in another window
// types the button's text through the watch, the matcher and the key poster; pressed in the
// field, it fires no button. The action text: a paste from a clipboard owner that goes away.
#include "app/SceneTable.h"
#include "editor/ActionTextEdit.h"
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

// Counts the strokes the program types on their way to the server.
class CountingPoster : public KeyPoster
{
public:
    explicit CountingPoster(KeyPoster& real) : m_real(real) {}
    void postKeyStroke(uint16_t keyCode, uint64_t flags) override
    {
        ++strokes;
        m_real.postKeyStroke(keyCode, flags);
    }
    void flush() override { m_real.flush(); }
    void finishTyping() override { m_real.finishTyping(); }

    int strokes = 0;

private:
    KeyPoster& m_real;
};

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
        // The editor gives the action text the keyboard once it has appeared; after that step
        // the field keeps what it is given here.
        if (!waitFor([&] { return view->actionText()->hasFocus(); }))
            return nullptr;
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

TEST_P(EditorX11, ACombinationPressedInTheFieldFiresNoButton)
{
    const Layout& l = GetParam();
    const QString key = QString::fromLatin1(l.key);
    // The other button owns the combination; its text would put a combination of its own into
    // the field.
    info.updateGroups([&](QList<GroupData>& groups) {
        groups[0].buttons[1].text = QStringLiteral("{Ctrl x}fired");
        groups[0].buttons[1].shortKey = 0x600 + l.keyCode;
    });
    info.updateWatchLists();
    CountingPoster counting(poster);
    services().keyPoster = &counting;

    EditView* view = openEditor();
    ASSERT_TRUE(view);
    // The keys the watch hands on, heard after the matcher has had each of them.
    QList<qint64> keysHandedOn;
    QObject listener;
    MessageBus::instance().subscribe(Messages::key, &listener, [&](const QVariantMap& m) {
        keysHandedOn.append(m.value(QStringLiteral("keyValue")).toLongLong());
    });
    pressControlAlt(key);
    const QString display = QStringLiteral("Control-Option-") + key;
    ASSERT_TRUE(waitFor([&] { return view->shortKeyField()->text() == display; }))
        << view->shortKeyField()->text().toStdString();
    // The matcher has had the key too, and a typing it started would have been posted then.
    watch.catchUp();
    ASSERT_TRUE(waitFor([&] { return keysHandedOn.contains(l.keyCode); }));
    EXPECT_EQ(counting.strokes, 0);
    EXPECT_EQ(view->shortKeyField()->text(), display);
    EXPECT_EQ(editShortKey, 0x600 + l.keyCode);
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // In another window the other button fires.
    ASSERT_TRUE(receiver.focus());
    receiver.clear();
    pressControlAlt(key);
    ASSERT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == "fired"; }))
        << receiver.typedText().toStdString();
    EXPECT_GT(counting.strokes, 0);
}

// On the German layout the key that gives "z" is the one that gives "y" on the U.S. layout.
INSTANTIATE_TEST_SUITE_P(Layouts, EditorX11,
                         testing::Values(Layout{"us", "k", 40}, Layout{"de", "z", 16}),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

// Starts a clipboard owner and waits until it owns the selection.
bool startClipboardOwner(QProcess& owner, int answers, const QString& text, int repeat)
{
    owner.start(QStringLiteral(ZEM_VANISHING_CLIPBOARD_PATH),
                {QString::number(answers), text, QString::number(repeat)});
    return owner.waitForReadyRead(10000) && owner.readLine().trimmed() == "owned";
}

TEST(ActionTextX11, APasteSurvivesAClipboardOwnerThatGoesAway)
{
    application();
    ActionTextEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.loadText(QStringLiteral("old"));

    // The owner answers the question for the formats and is gone before the text is fetched.
    QProcess vanishing;
    ASSERT_TRUE(startClipboardOwner(vanishing, 1, QStringLiteral("lost"), 1));
    for (int i = 0; i < 3; ++i) {
        edit.selectAll();
        edit.paste();
    }
    ASSERT_TRUE(vanishing.waitForFinished(10000));
    EXPECT_TRUE(edit.text() == "old" || edit.text() == "lost") << edit.text().toStdString();

    // An owner that stays: a long text with CR LF line ends and tabs comes in rewritten.
    QProcess owner;
    ASSERT_TRUE(startClipboardOwner(owner, 0, QStringLiteral("line\t1\r\n"), 3000));
    edit.selectAll();
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("line{Tab}1{Enter}").repeated(3000));
    owner.kill();
    owner.waitForFinished();
}

} // namespace
