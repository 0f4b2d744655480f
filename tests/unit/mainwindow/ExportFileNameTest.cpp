/*
 * Covers turning a group name into a file name for export: characters that would mislead the save
 * panel are replaced, the result is cut to a byte limit, and ".group" is appended. The limit
 * counts UTF-8 bytes, not characters, so the cut depends on the width of what stands at the
 * boundary.
 */
#include "mainwindow/ExportFileName.h"

#include <gtest/gtest.h>
#include <utility>

TEST(ExportFileName, NamesThePanelWouldReadAsAnotherFileAreCleaned)
{
    // Slashes and double quotes each become one underscore; other punctuation, blanks and a
    // leading tilde stay.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("My \"best\" keys"), QStringLiteral("My _best_ keys.group")},
        {QStringLiteral("Mail/Work"), QStringLiteral("Mail_Work.group")},
        {QStringLiteral("\"a/b\" and /c\""), QStringLiteral("_a_b_ and _c_.group")},
        // Only the quote misbehaves in the panel; the rest is a valid file name as it stands.
        {QStringLiteral("*?<>|:\""), QStringLiteral("*?<>|:_.group")},
        {QStringLiteral("~ [a] \\ 'b' ..; $HOME"), QStringLiteral("~ [a] \\ 'b' ..; $HOME.group")},
    };
    for (const auto& [group, expected] : cases) {
        SCOPED_TRACE(group.toStdString());
        EXPECT_EQ(exportFileName(group).toStdString(), expected.toStdString());
    }
    // A long name with quotes is cleaned, then shortened.
    const QString quoted = exportFileName(QString(300, QLatin1Char('"')));
    // The underscores are one byte each, so 249 of the 300 remain beside the 6 bytes of ".group".
    EXPECT_EQ(quoted, QString(249, QLatin1Char('_')) + QStringLiteral(".group"));
}

TEST(ExportFileName, LongNamesAreShortenedToFitAtACharacterBoundary)
{
    const QString e = QStringLiteral("\u00e9");                 // two bytes
    const QString han = QStringLiteral("\u6f22");               // three bytes
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80"); // four bytes, a surrogate pair
    const QString ext = QStringLiteral(".group");
    struct Case
    {
        const char* what;
        QString group;
        QString expected;
    };
    // The name itself may take 249 bytes, 255 with the extension. A character that doesn't fit
    // whole is dropped: 124 two-byte characters make 248 bytes and a 125th would make 250, while
    // 247 bytes plus a four-byte character would reach 251, so the name ends at 247.
    const Case cases[] = {
        {"short", QStringLiteral("Mail"), QStringLiteral("Mail.group")},
        {"slash and NUL", QStringLiteral("a/b") + QChar(u'\0') + QStringLiteral("c"),
         QStringLiteral("a_b_c.group")},
        {"ASCII, 300", QString(300, QLatin1Char('a')), QString(249, QLatin1Char('a')) + ext},
        {"exactly at the limit", QString(249, QLatin1Char('b')),
         QString(249, QLatin1Char('b')) + ext},
        {"one byte over", QString(250, QLatin1Char('b')), QString(249, QLatin1Char('b')) + ext},
        {"two-byte characters", e.repeated(200), e.repeated(124) + ext},
        {"two-byte character at the limit", QString(247, QLatin1Char('c')) + e,
         QString(247, QLatin1Char('c')) + e + ext},
        {"two-byte character across the limit", QString(248, QLatin1Char('c')) + e,
         QString(248, QLatin1Char('c')) + ext},
        {"three-byte characters", han.repeated(100), han.repeated(83) + ext},
        {"surrogate pairs", face.repeated(100), face.repeated(62) + ext},
        {"surrogate pair across the limit", QString(247, QLatin1Char('d')) + face,
         QString(247, QLatin1Char('d')) + ext},
        {"lone surrogate", QString(247, QLatin1Char('d')) + QChar(0xd83d) + QStringLiteral("x"),
         QString(247, QLatin1Char('d')) + ext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = exportFileName(c.group);
        EXPECT_EQ(name, c.expected);
        // Measured in UTF-8, because QString::size() counts UTF-16 units and would let 200
        // two-byte characters pass as 200.
        EXPECT_LE(name.toUtf8().size(), maxFileNameBytes);
        EXPECT_TRUE(name.endsWith(ext));
        // No character is cut in two.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
}
