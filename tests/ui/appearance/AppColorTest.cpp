/*
 * Checks the palette that button colours are numbered by, how a pair of such numbers becomes a
 * button's look, and the luminance that decides whether a colour counts as light.
 */
#include "appearance/AppColor.h"

#include "appearance/ButtonStyle.h"
#include "support/UiFixture.h"

class AppColorTest : public UiFixture
{
};

TEST_F(AppColorTest, PaletteHasSeventeenNamedEntries)
{
    const auto& palette = appColors();
    // Stops the test on a wrong size, because the entries up to 16 are read by index below.
    ASSERT_EQ(palette.size(), 17);
    EXPECT_EQ(palette.at(0).name, QStringLiteral("Red"));
    EXPECT_EQ(palette.at(11).name, QStringLiteral("Brown"));
    EXPECT_EQ(palette.at(15).name, QStringLiteral("System background"));
    EXPECT_EQ(palette.at(16).name, QStringLiteral("System text"));
    EXPECT_EQ(&appColors(), &palette); // made once
    AppColor copy = palette.at(3);
    EXPECT_EQ(copy, palette.at(3));
    // The id takes part in the comparison: the same name and colour under a new id is another
    // entry.
    copy.id = QUuid::createUuid();
    EXPECT_NE(copy, palette.at(3));
}

TEST_F(AppColorTest, ButtonLookFollowsTheBackgroundNumber)
{
    struct Case
    {
        qint64 text, back;
        bool bordered;
        // The palette entries expected for text and fill. -1 means that no fill is checked, as in
        // the bordered rows.
        int textEntry, fillEntry;
    };
    const Case cases[] = {
        {16, 15, true, 16, -1},
        {0, 15, true, 0, -1},
        {13, 14, false, 13, 14},
        {0, 7, false, 0, 7},
        {13, 16, false, 13, 16},
        // Numbers outside the palette take the default pair.
        {17, 15, true, 16, -1},
        {-1, 99, true, 16, -1},
    };
    for (const Case& c : cases) {
        const ButtonLook look = conditionalButtonLook(c.text, c.back);
        EXPECT_EQ(look.bordered, c.bordered) << c.text << " on " << c.back;
        EXPECT_EQ(look.text, appColors().at(c.textEntry).color) << c.text << " on " << c.back;
        if (c.fillEntry >= 0) {
            EXPECT_EQ(look.fill, appColors().at(c.fillEntry).color);
            EXPECT_EQ(look.cornerRadius, 4);
        }
    }
}

TEST_F(AppColorTest, LuminanceAndLightness)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(Qt::black), 0.0);
    EXPECT_NEAR(relativeLuminance(QColor::fromRgbF(1, 0, 0)), 0.2126, 1e-9);
    // So dark a channel takes the linear part of the sRGB curve and is divided by 12.92, which
    // gives about 0.000646 here.
    EXPECT_NEAR(relativeLuminance(QColor::fromRgbF(0.03928f, 0, 0)), 0.2126 * 0.03928 / 12.92,
                1e-6);
    EXPECT_TRUE(isLightColor(Qt::white));
    EXPECT_TRUE(isLightColor(QColor::fromRgbF(1, 1, 0)));
    EXPECT_FALSE(isLightColor(Qt::black));
    EXPECT_EQ(relativeLuminance(QColor()), 0.0);
    // An invalid colour has the luminance of black and still counts as light, so lightness does
    // not follow from luminance alone here.
    EXPECT_TRUE(isLightColor(QColor()));
}
