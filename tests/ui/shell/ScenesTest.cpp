#include "shell/Scenes.h"

#include "TestApp.h"
#include "shell/WindowHelpers.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A content view with some state of its own.
class CountingView : public QWidget
{
public:
    explicit CountingView(int serial) : serial(serial)
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("view"));
        // A fixed size gives the window a known content size to be centred by and held at.
        label->setFixedSize(300, 200);
        layout->addWidget(label);
    }
    // Which build this is, counted from 1, so a rebuilt view can be told from a reused one.
    int serial;
};

class ScenesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        Scenes::clear();
        Scene s;
        s.identifier = QStringLiteral("Button Settings");
        s.title = QStringLiteral("Button settings");
        s.centerOnAppear = true;
        s.factory = [this] { return new CountingView(++built); };
        Scenes::registerScene(s);
    }
    void TearDown() override
    {
        dismissWindow(QStringLiteral("Button Settings"));
        // The event type is named because processEvents() outside a running event loop leaves
        // deferred deletes waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The factory captured this fixture, so it must not stay registered once the fixture is
        // gone.
        Scenes::clear();
    }
    int built = 0;
};

// Calls the same Centering function as the code under test, so it shows that a window is placed by
// it and not that the arithmetic is right. The frame size counts, title bar included.
QPoint expectedCentre(const QWidget* w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return Centering::topLeft(screen->geometry(), screen->availableGeometry().size(),
                              w->frameGeometry().size());
}

} // namespace

TEST_F(ScenesTest, OpeningTwiceGivesOneWindow)
{
    QWidget* first = openWindow(QStringLiteral("Button Settings"));
    ASSERT_NE(first, nullptr);
    QWidget* second = openWindow(QStringLiteral("Button Settings"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Button settings"));
    EXPECT_EQ(findWindow(QStringLiteral("Button settings")), first);
    // The identifier is not the title: the match is case-sensitive, and "Button Settings" finds
    // nothing.
    EXPECT_EQ(findWindow(QStringLiteral("Button Settings")), nullptr);
}

TEST_F(ScenesTest, ReopeningAfterCloseBuildsFreshStateAndCentresAgain)
{
    QWidget* first = openWindow(QStringLiteral("Button Settings"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos(), expectedCentre(first));
    // Moved away, so that a remembered position could not pass for a centred one.
    first->move(10, 10);
    QPointer<QWidget> closed = first;
    // Closed the way the user closes it; the deferred delete has not run yet.
    ASSERT_TRUE(first->close());
    // The registry lets go at the close and does not wait for the deletion.
    EXPECT_EQ(Scenes::window(QStringLiteral("Button Settings")), nullptr);

    auto* second = static_cast<CountingView*>(openWindow(QStringLiteral("Button Settings")));
    ASSERT_NE(second, nullptr);
    // The old window still exists here, so the new one cannot have been given the same address by
    // chance.
    EXPECT_NE(second, closed.data());
    EXPECT_EQ(second->serial, 2);
    EXPECT_EQ(second->pos(), expectedCentre(second));
    // Deleting the old window late must not disturb the new one, which is looked up again below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(findWindow(QStringLiteral("Button settings")), second);
}

TEST_F(ScenesTest, WindowIsFloatingFocuslessAndOnlyClosable)
{
    QWidget* w = openWindow(QStringLiteral("Button Settings"));
    ASSERT_NE(w, nullptr);
    const Qt::WindowFlags f = w->windowFlags();
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w->testAttribute(Qt::WA_AlwaysShowToolTips)); // never active, yet its help texts
    // Not resizable by the user: the window is held at its content's size.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

TEST_F(ScenesTest, DismissClosesAndUnknownOrMissingViewsOpenNothing)
{
    LogCapture log;
    ASSERT_NE(openWindow(QStringLiteral("Button Settings")), nullptr);
    dismissWindow(QStringLiteral("Button Settings"));
    EXPECT_EQ(Scenes::window(QStringLiteral("Button Settings")), nullptr);
    dismissWindow(QStringLiteral("Button Settings")); // closed already: nothing

    // A scene without a factory is known but has nothing to show, which is logged differently from
    // an identifier that was never registered.
    Scene later;
    later.identifier = later.title = QStringLiteral("Button Color");
    Scenes::registerScene(later);
    EXPECT_EQ(openWindow(QStringLiteral("Button Color")), nullptr);
    EXPECT_EQ(openWindow(QStringLiteral("Nowhere")), nullptr);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("No view yet for the window Button Color")));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("No window with the identifier Nowhere")));
}

// Window managers that offer minimise although the window withholds it: the window comes back.
TEST_F(ScenesTest, AMinimisedWindowComesBack)
{
    QWidget* w = openWindow(QStringLiteral("Button Settings"));
    ASSERT_TRUE(w);
    w->setWindowState(Qt::WindowMinimized);
    // Polled, since the window may come back only after further events.
    EXPECT_TRUE(waitFor([&] { return !w->isMinimized(); }));
    EXPECT_TRUE(w->isVisible());
    // The same window was restored, not a new one built.
    EXPECT_EQ(Scenes::window(QStringLiteral("Button Settings")), w);
}

// A frameless window is shaped to its rounded clip; a framed one keeps its rectangle, which the
// window manager decorates, and only the content inside it is clipped.
TEST_F(ScenesTest, TheRoundedClipShapesOnlyAFramelessWindowAndClipsAFramedOnesContent)
{
    const std::pair<const char*, Scene::Style> styles[] = {
        {"framed", Scene::Style::Standard},
        {"own title bar", Scene::Style::OwnTitleBar},
        {"hidden title bar", Scene::Style::HiddenTitleBar},
    };
    for (const auto& [name, style] : styles) {
        SCOPED_TRACE(name);
        Scene s;
        s.identifier = s.title = QStringLiteral("Rounded");
        s.style = style;
        s.roundedClip = true;
        QLabel* filling = nullptr;
        s.factory = [&filling] {
            auto* view = new QWidget;
            auto* layout = new QVBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            filling = new QLabel(QStringLiteral("content"));
            filling->setFixedSize(200, 100);
            layout->addWidget(filling);
            return view;
        };
        Scenes::registerScene(s);
        QWidget* w = openWindow(s.identifier);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->size(), QSize(200, 100));
        // The corner pixel is outside the clip, the one diagonally beside it well inside.
        const QRegion clipped = style == Scene::Style::Standard ? filling->mask() : w->mask();
        EXPECT_FALSE(clipped.isEmpty());
        EXPECT_FALSE(clipped.contains(QPoint(0, 0)));
        EXPECT_FALSE(clipped.contains(QPoint(199, 99)));
        EXPECT_TRUE(clipped.contains(QPoint(3, 3)));
        EXPECT_TRUE(clipped.contains(QPoint(100, 0)));
        if (style == Scene::Style::Standard)
            EXPECT_TRUE(w->mask().isEmpty());
        else
            EXPECT_TRUE(filling->mask().isEmpty());
        dismissWindow(s.identifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
