#include "model/UniqueButtonName.h"

#include <gtest/gtest.h>

namespace {

QList<ButtonData> named(const QStringList& names)
{
    QList<ButtonData> buttons;
    for (const QString& n : names) {
        ButtonData b;
        b.name = n;
        buttons.append(b);
    }
    return buttons;
}

struct Case
{
    QStringList existing;
    QString name;
    QString expected;
};

TEST(UniqueButtonName, Table)
{
    const QString composed = QStringLiteral("Caf\u00e9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const Case cases[] = {
        {{}, "New", "New"},
        {{"Mail", "Work"}, "New", "New"},
        {{"New", "new1"}, "New", "New2"}, // letter case ignored for each candidate
        {{"NEW"}, "New", "New1"},
        {{"Mail", "Mail1"}, "Mail", "Mail2"},
        {{"Mail", "Mail1"}, "Mail1", "Mail11"}, // the number goes after the whole name
        {{"New1", "New2"}, "New", "New"},       // numbered names do not take the plain one
        {{"New", "New2"}, "New", "New1"},       // the first free number, not the next
        {{composed}, decomposed, decomposed + "1"},
        {{decomposed.toUpper()}, composed, composed + "1"},
        {{""}, "", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uniqueButtonName(named(c.existing), c.name), c.expected)
            << c.existing.join(',').toStdString() << " / " << c.name.toStdString();
}

} // namespace
