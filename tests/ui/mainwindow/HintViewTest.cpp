#include "mainwindow/HintView.h"

#include "model/Info.h"
#include "model/WatchLists.h"
#include "platform/Services.h"
#include "shell/SceneId.h"
#include "shell/Scenes.h"
#include "shell/WindowHelpers.h"
#include "support/FakeKeyboardLayout.h"
#include "support/RecordingKeyPoster.h"
#include "typing/KeyTables.h"
#include "typing/TriggerMatcher.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "hint_view_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its clean-up at exit would talk to a display that is gone by then.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class HintViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        application();
        GroupData mail(QStringLiteral("Mail"));
        ButtonData greeting;
        greeting.name = QStringLiteral("Greeting");
        ButtonData unnamed;
        mail.buttons = {greeting, unnamed};
        GroupData wide(QStringLiteral("A group with a name far too long to fit in 250 points"));
        wide.buttons = {greeting};
        info.setGroups({mail, wide});
    }

    QStringList lines(const HintView& view) const
    {
        QStringList texts;
        for (const QLabel* label : view.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    void showHint(HintView& view, int group, int button)
    {
        info.setHintGroup(group);
        info.setHintButton(button);
        view.show();
        QApplication::processEvents();
    }

    Info info;
};

TEST_F(HintViewTest, NamesTheButtonAndItsGroupOnceShown)
{
    HintView view(info);
    EXPECT_EQ(view.windowTitle(), "Zembrane Hint");
    EXPECT_EQ(view.buttonGroup(), QString());
    EXPECT_FALSE(info.hintActive());

    showHint(view, 0, 0);
    EXPECT_TRUE(info.hintActive());
    EXPECT_EQ(lines(view),
              QStringList({"Press Control to activate the", "Greeting button in the Mail group."}));

    view.close();
    EXPECT_FALSE(info.hintActive());

    // Reopened for another button, the line is computed anew; an empty caption leaves the blank.
    showHint(view, 0, 1);
    EXPECT_TRUE(info.hintActive());
    EXPECT_EQ(view.buttonGroup(), " button in the Mail group.");
}

TEST_F(HintViewTest, DestroyedWhileShownItIsNoLongerActive)
{
    auto* view = new HintView(info);
    showHint(*view, 0, 0);
    ASSERT_TRUE(info.hintActive());
    delete view;
    EXPECT_FALSE(info.hintActive());
}

TEST_F(HintViewTest, FollowsANewHintWhileShownAndShowsNothingForAMissingButton)
{
    HintView view(info);
    showHint(view, 0, 0);
    info.setHintButton(1);
    EXPECT_EQ(view.buttonGroup(), " button in the Mail group.");

    view.hide();
    showHint(view, 0, 7);
    EXPECT_TRUE(info.hintActive());
    EXPECT_EQ(view.buttonGroup(), QString());
}

TEST_F(HintViewTest, FloatsWithoutFocusAtTheTopOfTheScreenSizedToItsLines)
{
    HintView view(info);
    const Qt::WindowFlags flags = view.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);

    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        showHint(view, group, 0);
        // The offscreen platform activates every window it shows; the real focus behaviour
        // is checked under X.
        ASSERT_TRUE(view.windowHandle());
        EXPECT_TRUE(view.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_TRUE(view.testAttribute(Qt::WA_ShowWithoutActivating));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = view.frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_EQ(frame.top(), area.top());
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
        }
        EXPECT_GE(view.width(), 250);
        view.hide();
    }
}

TEST_F(HintViewTest, TheMatcherOpensAndClosesTheHintScene)
{
    Scene scene;
    scene.identifier = SceneId::hint;
    scene.title = SceneId::hint;
    scene.style = Scene::Style::HiddenTitleBar;
    scene.factory = [this] { return new HintView(info); };
    Scenes::registerScene(scene);
    FakeKeyboardLayout layout;
    RecordingKeyPoster poster;
    services().keyboardLayout = &layout;
    services().keyPoster = &poster;
    buildKeyboardLayoutTable();
    info.updateGroups([](QList<GroupData>& groups) { groups[0].buttons[1].shortText = "ab"; });
    info.updateWatchLists();
    TriggerMatcher matcher(&info);
    HintView::serve(matcher);

    matcher.keyMessage(0);  // a
    matcher.keyMessage(11); // b
    QApplication::processEvents();
    auto* hint = qobject_cast<HintView*>(findWindow(SceneId::hint));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(info.hintActive());
    EXPECT_EQ(hint->buttonGroup(), " button in the Mail group.");

    matcher.flagsMessage(0x40000);
    QApplication::processEvents();
    EXPECT_FALSE(info.hintActive());
    EXPECT_FALSE(findWindow(SceneId::hint));
    EXPECT_TRUE(typedText.isEmpty());

    Scenes::clear();
    services().keyboardLayout = nullptr;
    services().keyPoster = nullptr;
}

} // namespace
