/*
 * Checks how a cell turns a stored button into a caption, tooltip, border and colours, first
 * through the cell's getters and then in rendered pixels. One group holds an ordinary, a coloured
 * and an extreme button, and a last store update shows that an open cell follows its data.
 */
#include "mainwindow/ButtonCell.h"

#include "MainViewFixture.h"
#include "appearance/AppColor.h"

#include <QImage>

namespace {

QImage render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is cleared first; pixels the widget leaves
    // unpainted then stay transparent.
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

} // namespace

TEST_F(MainViewFixture, CellsShowCaptionHintAndColoursOfTheStore)
{
    GroupData group = makeGroup("G", 3);
    group.buttons[0].name = QStringLiteral("R&D");
    group.buttons[0].hint = QStringLiteral("Research");
    group.buttons[1].hint = QStringLiteral("<b>bold</b>");
    group.buttons[1].backColor = 7;
    group.buttons[1].textColor = 0;
    group.buttons[2].name = QStringLiteral("A caption far too long for its cell");
    group.buttons[2].textColor = 99; // only a hand-edited file holds this
    group.buttons[2].backColor = -3;
    setGroups({group});
    MainView& v = open();

    ButtonCell* rd = v.buttonCell(0);
    EXPECT_EQ(rd->shownCaption(), QStringLiteral("R&D"));
    // Qt reads "&D" in a button's text as the shortcut Alt+D. An empty shortcut proves the
    // ampersand was taken as plain text.
    EXPECT_TRUE(rd->shortcut().isEmpty());
    EXPECT_EQ(rd->toolTip(), QStringLiteral("Research"));
    EXPECT_TRUE(rd->look().bordered);

    ButtonCell* blue = v.buttonCell(1);
    EXPECT_FALSE(blue->look().bordered);
    EXPECT_EQ(blue->look().fill, appColors().at(7).color);
    EXPECT_EQ(blue->look().text, appColors().at(0).color);
    // Qt shows a tooltip that looks like HTML as rich text, so the hint's tags must arrive escaped
    // to be read literally.
    EXPECT_TRUE(blue->toolTip().contains("&lt;b&gt;bold&lt;/b&gt;"));
    // The plain look fills the cell with its colour (away from the caption).
    const QImage image = render(blue);
    EXPECT_EQ(image.pixelColor(6, blue->height() / 2), appColors().at(7).color);
    const QImage bordered = render(rd);
    EXPECT_NE(bordered.pixelColor(6, rd->height() / 2), appColors().at(7).color);

    ButtonCell* longOne = v.buttonCell(2);
    EXPECT_TRUE(longOne->shownCaption().endsWith(QChar(0x2026)));
    EXPECT_TRUE(longOne->look().bordered);
    // Both numbers lie outside the colour table: text colour 99 falls back to entry 16, and
    // background -3 to the bordered look.
    EXPECT_EQ(longOne->look().text, appColors().at(16).color);

    // A change in the store shows at once.
    info->updateGroups([](QList<GroupData>& g) { g[0].buttons[0].backColor = 3; });
    EXPECT_EQ(v.buttonCell(0)->look().fill, appColors().at(3).color);
}
