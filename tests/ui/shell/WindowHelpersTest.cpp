/*
 * Checks the helpers around windows: the centring arithmetic, the lookup by title, the title bar
 * change, the wide labels, the user manual and the right-click callback. Centring works in two
 * steps: frameOrigin() measures y upwards from the bottom of the screen, and topLeft() turns that
 * into Qt's downward coordinates. Where a helper reaches the platform, the test puts fakes into
 * the shared services and resets them before the fakes go out of scope.
 */
#include "shell/WindowHelpers.h"

#include "TestApp.h"
#include "platform/Services.h"
#include "shell/RightClickView.h"
#include "support/FakeOpener.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(Centering, FrameOriginIsHalfTheDifferenceFromTheScreenOrigin)
{
    struct Case
    {
        QSizeF available, frame;
        QPointF origin;
    };
    // Each origin is (available - frame) / 2 per axis: (1440 - 400) / 2 = 520 and (875 - 300) / 2
    // = 287.5. Nothing is clamped, so a frame larger than the screen gives a negative origin, such
    // as (800 - 1000) / 2 = -100.
    const Case cases[] = {
        {{1440, 875}, {400, 300}, {520, 287.5}},
        {{0, 0}, {400, 300}, {-200, -150}}, // no main screen
        {{800, 600}, {1000, 700}, {-100, -50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Centering::frameOrigin(c.available, c.frame), c.origin);
}

// The flip is y = screen height - (origin y + frame height), and the screen's own top left corner
// is added to the result. For the screen at (100, 50) that is x = 100 + 520 = 620 and y = 50 +
// 312.5 = 362.5, rounded to 363.
TEST(Centering, TopLeftConvertsFromBottomLeftCoordinates)
{
    // 1440 x 900 screen, 25 points of panel: available 1440 x 875, wherever the panel sits.
    EXPECT_EQ(Centering::topLeft(QRect(0, 0, 1440, 900), {1440, 875}, {400, 300}),
              QPoint(520, 313)); // 900 - (287.5 + 300) = 312.5, rounded
    // A main screen that does not start at the origin of the virtual desktop.
    EXPECT_EQ(Centering::topLeft(QRect(100, 50, 1440, 900), {1440, 875}, {400, 300}),
              QPoint(620, 363));
    // An empty rectangle has height 0, so y = 0 - (-150 + 300) = -150.
    EXPECT_EQ(Centering::topLeft(QRect(), {0, 0}, {400, 300}), QPoint(-200, -150));
}

TEST(WindowHelpers, FindWindowMatchesCanonicallyEquivalentTitlesOnly)
{
    testApp();
    QWidget w;
    w.setWindowTitle(QStringLiteral("Caf\u00e9"));
    // The two spellings differ in their code units, so a plain string comparison would miss the
    // window. It is found although it was never shown.
    EXPECT_EQ(findWindow(QStringLiteral("Cafe\u0301")), &w); // decomposed form
    EXPECT_EQ(findWindow(QStringLiteral("caf\u00e9")), nullptr);
    EXPECT_EQ(findWindow(QStringLiteral("Caf\u00e9 ")), nullptr);
}

TEST(WindowHelpers, RemoveTitlebarButtonsLogsAndKeepsTheCloseButton)
{
    testApp();
    LogCapture log;
    // No window has this title yet, so only the first line is logged and nothing else happens.
    removeTitlebarButtons(QStringLiteral("Edit Button"));
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Remove titlebar buttons for Edit Button")});

    QWidget w;
    w.setWindowTitle(QStringLiteral("Edit Button"));
    w.show();
    removeTitlebarButtons(QStringLiteral("Edit Button"));
    EXPECT_EQ(log.lines.last(), QStringLiteral("Window found: Edit Button"));
    // Qt hides a widget when its window flags are set, so being visible means it was shown again
    // afterwards.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(WindowHelpers, WideLabelStretchesAndShowsTheTextAsTyped)
{
    testApp();
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    QPushButton* help = wideLabel(QStringLiteral("Help"));
    QPushButton* rd = wideLabel(QStringLiteral("R&D"));
    layout->addWidget(help);
    layout->addWidget(rd);
    row.resize(400, 40);
    row.show();
    EXPECT_EQ(help->text(), QStringLiteral("Help"));
    EXPECT_EQ(rd->text(), QStringLiteral("R&&D")); // a literal ampersand, no mnemonic
    // The row is 400 wide; more than 350 for the two together means they take up all but the
    // margins and the spacing.
    EXPECT_GT(help->width() + rd->width(), 350);
}

TEST(WindowHelpers, UserManualIsLookedUpInTheGivenFolders)
{
    testApp();
    QTemporaryDir empty, holder;
    // An empty file is enough, because the lookup goes by name and does not read the content.
    QFile pdf(holder.filePath(userManualFileName));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    EXPECT_EQ(findUserManual({empty.path(), holder.path()}), QFileInfo(pdf).absoluteFilePath());
    EXPECT_EQ(findUserManual({empty.path()}), QString());

    // The test program has no manual beside it.
    LogCapture log;
    openUserManual();
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("PDF not found in bundle.")});
}

TEST(WindowHelpers, UserManualOpensInTheViewerOrTellsTheUserWhyNot)
{
    testApp();
    QTemporaryDir holder;
    QFile pdf(holder.filePath(userManualFileName));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    FakeOpener opener;
    ScriptedDialogs dialogs;
    services().opener = &opener;
    services().dialogs = &dialogs;

    openUserManualFrom({holder.path()});
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(pdf).absoluteFilePath())});
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // From here the fake reports that the file could not be opened.
    opener.urlResult = false;
    openUserManualFrom({holder.path()});
    EXPECT_TRUE(dialogs.asked.isEmpty()); // the caller goes on first
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, QStringLiteral("alert"));
    EXPECT_EQ(dialogs.asked[0].message,
              QStringLiteral("Unable to open the Zembrane help file in the default PDF viewer."));
    // The services point at locals of this test, so they are reset before those are destroyed.
    services() = Services();
}

TEST(RightClickView, RightPressesReachTheCallbackOnceAndNoFurther)
{
    testApp();
    QWidget switcher;
    auto* inner = new QPushButton(QStringLiteral("Group"), &switcher);
    int rightClicks = 0, leftClicks = 0;
    QObject::connect(inner, &QPushButton::clicked, [&] { ++leftClicks; });
    bool contextMenu = false;
    // With this policy a context menu event that reached the button would emit the signal
    // connected below.
    inner->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(inner, &QWidget::customContextMenuRequested, [&] { contextMenu = true; });
    new RightClickView(&switcher, [&](QMouseEvent* e) {
        EXPECT_EQ(e->button(), Qt::RightButton);
        ++rightClicks;
    });
    switcher.resize(100, 40);
    inner->resize(100, 40);
    switcher.show();

    // Sent to the inner button and not to the switcher, so the callback has to catch presses meant
    // for a child. One press and release count once.
    QTest::mouseClick(inner, Qt::RightButton);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_FALSE(contextMenu);
    // Left clicks pass through to the button and leave the callback alone.
    QTest::mouseClick(inner, Qt::LeftButton);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
}
