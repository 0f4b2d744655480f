/*
 * Posts button messages to a main window and compares its complete state and the log with what
 * each payload should cause. The table covers which key wins when several are present, which
 * values count as unreadable, and which are readable but out of range. A second test follows a
 * group change by message into the store, where the group left behind must receive the window's
 * frame.
 */
#include "MainViewFixture.h"
#include "platform/MessageBus.h"

#include <cmath>

namespace {

// A snapshot of everything a button message can change here. Comparing it whole also proves that
// the keys which lost, or were refused, had no side effect.
struct State
{
    double width, height;
    qint64 columns;
    double fontSize;
    qint64 numButton, rows;
    int group;
    qint64 showButton;
    friend bool operator==(const State&, const State&) = default;
};

State stateOf(const MainView& v)
{
    return {v.buttonWidth(), v.buttonHeight(), v.numColumns(), v.buttonFontSize(),
            v.numButton(),   v.numPerCol(),    v.groupNum(),   v.showButton()};
}

// Lets the test framework print a failed comparison as readable values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const State& s)
{
    return os << "w" << s.width << " h" << s.height << " c" << s.columns << " f" << s.fontSize
              << " n" << s.numButton << " r" << s.rows << " g" << s.group << " s" << s.showButton;
}

} // namespace

TEST_F(MainViewFixture, ButtonMessageAppliesTheFirstReadableKey)
{
    // Group 0: 5 buttons, 1 column, 120 x 25, font 13 -> 6 rows.
    const State start{120, 25, 1, 13, 5, 6, 0, -1};
    // One payload with its outcome; log stays empty unless a row names a line. A value of the
    // wrong type counts as absent and lets the next key have its turn: width "150" is skipped and
    // height 30 applies. A readable value out of range uses up the message: width -5 changes
    // nothing, and height 30 is not applied either.
    struct Case
    {
        const char* what;
        QVariantMap payload;
        State expected;
        QStringList log = {};
    };
    const double nan = std::nan("");
    // Rows are the buttons plus the header, divided by the columns and rounded up: 6 cells in 3
    // columns give 2 rows, 3 buttons in 1 column give 4, and the 5 cells of "Mail" in 2 columns
    // give 3. QVariantMap sorts its keys, so the order in which a payload is written here plays no
    // part in which key wins.
    const Case cases[] = {
        {"width before height",
         {{"width", 150.0}, {"height", 30.0}},
         {150, 25, 1, 13, 5, 6, 0, -1}},
        {"width as text is absent",
         {{"width", "150"}, {"height", 30.0}},
         {120, 30, 1, 13, 5, 6, 0, -1}},
        {"columns 3.0 is an integer", {{"columns", 3.0}}, {120, 25, 3, 13, 5, 2, 0, -1}},
        {"columns 2.5 is not",
         {{"columns", 2.5}, {"fontSize", 20.0}},
         {120, 25, 1, 20, 5, 6, 0, -1}},
        {"height before columns",
         {{"height", 30.0}, {"columns", 3}},
         {120, 30, 1, 13, 5, 6, 0, -1}},
        {"columns before fontSize",
         {{"fontSize", 20.0}, {"columns", 3}},
         {120, 25, 3, 13, 5, 2, 0, -1}},
        {"buttons", {{"buttons", 3}, {"showButton", 1}}, {120, 25, 1, 13, 3, 4, 0, -1}},
        {"showButton before edit",
         {{"showButton", 2}, {"editButton", 5}, {"editGroup", 2}},
         {120, 25, 1, 13, 5, 6, 0, 2}},
        {"showGroup alone does nothing", {{"showGroup", 2}}, start},
        {"showGroup index", {{"showGroup", 2}, {"showButton", -1}}, {90, 30, 2, 15, 4, 3, 2, -1}},
        {"showGroup name, any case",
         {{"showGroup", "mail"}, {"showButton", -1}},
         {90, 30, 2, 15, 4, 3, 2, -1}},
        {"unknown name sets showButton only",
         {{"showGroup", "Nope"}, {"showButton", 4}},
         {120, 25, 1, 13, 5, 6, 0, 4}},
        {"showButton alone", {{"showButton", 3}}, {120, 25, 1, 13, 5, 6, 0, 3}},
        {"edit is logged only", {{"editButton", 5}, {"editGroup", 2}}, start, {"edit 2 5"}},
        {"edit without its group", {{"editButton", 5}}, start},
        {"empty", {}, start},
        {"unknown keys", {{"colour", 3}}, start},
        // Values out of range are ignored, and so is the rest of the message.
        {"negative width", {{"width", -5.0}, {"height", 30.0}}, start},
        {"width not finite", {{"width", nan}}, start},
        {"zero height", {{"height", 0.0}}, start},
        {"columns 0", {{"columns", 0}}, start},
        {"negative buttons", {{"buttons", -1}}, start},
        {"more buttons than the group has", {{"buttons", 6}}, start},
        {"huge font", {{"fontSize", 1.0e9}}, start},
        {"group index past the end",
         {{"showGroup", 3}, {"showButton", -1}},
         {120, 25, 1, 13, 5, 6, 0, -1}},
        {"negative group index",
         {{"showGroup", -1}, {"showButton", 2}},
         {120, 25, 1, 13, 5, 6, 0, 2}},
    };
    for (const Case& c : cases) {
        // Store contents and view are set anew for every case, so no case sees the changes of the
        // one before.
        setGroups(
            {makeGroup("Work", 5), makeGroup("Other", 1), makeGroup("Mail", 4, 2, 90, 30, 15)});
        MainView& v = open(false);
        ASSERT_EQ(stateOf(v), start);
        // Lines logged while opening are dropped; what remains comes from the message.
        log.clear();
        MessageBus::instance().post(Messages::button, c.payload);
        EXPECT_EQ(stateOf(v), c.expected) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST_F(MainViewFixture, ShowGroupStoresTheFrameIntoTheGroupShownBefore)
{
    setGroups({makeGroup("Work", 5), makeGroup("Mail", 4)});
    MainView& v = open();
    v.move(200, 100);
    // The position must have arrived before the message is posted, since the switch stores the
    // frame the window has at that moment.
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(200, 100); }));
    MessageBus::instance().post(Messages::button, {{"showGroup", "Mail"}, {"showButton", -1}});
    EXPECT_EQ(v.groupNum(), 1);
    // The frame goes to group 0, which was left, while the settings already name group 1.
    EXPECT_EQ(info->groups().at(0).winRect.x, 200);
    EXPECT_EQ(info->settings().groupNum, 1);
}
