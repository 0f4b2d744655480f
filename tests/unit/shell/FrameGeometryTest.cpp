#include "shell/FrameGeometry.h"

#include <gtest/gtest.h>

TEST(FrameGeometry, ConvertsBetweenStoredAndQtCoordinates)
{
    struct Case
    {
        QRect mainScreen;
        Rect stored;
        QRect qt;
    };
    const Case cases[] = {
        // Origin bottom-left, y upwards: a frame 200 above the bottom of a 900 high screen.
        {QRect(0, 0, 1440, 900), {100, 200, 300, 150}, QRect(100, 550, 300, 150)},
        {QRect(0, 0, 1440, 900), {0, 0, 110, 50}, QRect(0, 850, 110, 50)},
        // A screen above the main one has negative Qt y and stored y above its height.
        {QRect(0, 0, 1440, 900), {10, 1000, 100, 100}, QRect(10, -200, 100, 100)},
        // A main screen that does not start at Qt's origin.
        {QRect(1920, 180, 1440, 900), {100, 200, 300, 150}, QRect(2020, 730, 300, 150)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toQtFrame(c.stored, c.mainScreen), c.qt);
        EXPECT_EQ(toStoredFrame(c.qt, c.mainScreen), c.stored);
    }
    // Fractional stored values round to whole pixels.
    EXPECT_EQ(toQtFrame({10.4, 20.6, 100.5, 50.2}, QRect(0, 0, 800, 600)),
              QRect(10, 600 - 21 - 50, 101, 50));
}

TEST(FrameGeometry, AFrameOnNoScreenIsRecognised)
{
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    EXPECT_TRUE(frameOnSomeScreen(QRect(100, 100, 200, 100), screens));
    EXPECT_TRUE(frameOnSomeScreen(QRect(1400, 50, 200, 100), screens));   // across both
    EXPECT_TRUE(frameOnSomeScreen(QRect(3300, 1000, 200, 100), screens)); // partly on
    EXPECT_FALSE(frameOnSomeScreen(QRect(5000, 100, 200, 100), screens));
    EXPECT_FALSE(frameOnSomeScreen(QRect(100, -500, 200, 100), screens));
    // The empty frame of a group that never stored one.
    EXPECT_FALSE(frameOnSomeScreen(QRect(0, 900, 0, 0), screens));
    EXPECT_FALSE(frameOnSomeScreen(QRect(100, 100, 200, 100), {}));
}

TEST(FrameGeometry, ATopAboveTheScreenComesDownToIt)
{
    // The first run's example frame on an 800-point screen: origin (100, 550), 450 x 350.
    const QRect example = toQtFrame({100, 550, 450, 350}, QRect(0, 0, 1280, 800));
    ASSERT_EQ(example.top(), -100);
    const QList<QRect> available{QRect(0, 24, 1280, 776), QRect(1280, 0, 1920, 1080)};
    EXPECT_EQ(keepTopOnScreen(example, available), QRect(100, 24, 450, 350));
    // Frames whose top is on the screen stay where they are, on either screen.
    EXPECT_EQ(keepTopOnScreen(QRect(100, 300, 450, 350), available), QRect(100, 300, 450, 350));
    EXPECT_EQ(keepTopOnScreen(QRect(1500, 10, 200, 100), available), QRect(1500, 10, 200, 100));
    // Mostly on the second screen, whose top is higher: measured against that one.
    EXPECT_EQ(keepTopOnScreen(QRect(1250, -40, 400, 100), available), QRect(1250, 0, 400, 100));
    EXPECT_EQ(keepTopOnScreen(QRect(100, -40, 400, 100), {}), QRect(100, -40, 400, 100));
}
