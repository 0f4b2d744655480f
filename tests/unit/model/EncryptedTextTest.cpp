/*
 * Checks that sealed text comes back unchanged, that the stored form keeps its layout, and that
 * damaged input is reported with the fitting Failure value. The stored form is four Base64 fields
 * end to end: 16 characters of nonce, 24 of salt, 24 of tag, then the cipher text. Tests that need
 * fixed bytes derive a key and call sealWithKey; the others use encryptText, which draws its own
 * salt and nonce. The last test covers strict Base64 decoding.
 */
#include "model/EncryptedText.h"

#include "model/Base64.h"

#include <QStringList>
#include <gtest/gtest.h>

using EncryptedText::Failure;

namespace {

// Made with an independent PBKDF2-HMAC-SHA256 and AES-256-GCM implementation under the default
// pass phrase: salt 01..12, nonce 64..6f, plain text below.
const QString knownStored = QStringLiteral(
    "ZGVmZ2hpamtsbW5vAQIDBAUGBwgJCgsMDQ4PEBESAD7UlIuqBvhAjJuM6PBrjw==li+NstMzmUWqboOsVbkXSFADSW1e"
    "aZRzvmsf+KE=");
const QString knownPlain = QString::fromUtf8("{\"numGroups\":1}\n{\"name\":\"Ä\"}");

QByteArray counting(int from, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char(from + i));
    return out;
}

// If decryption succeeds against expectation, Sealing is returned; no caller here compares with
// it, so the caller's own check fails as well.
Failure failureOf(const QString& stored, const QByteArray& pass = EncryptedText::buildPassPhrase())
{
    auto r = EncryptedText::decryptText(stored, pass);
    EXPECT_FALSE(r.hasValue());
    return r ? Failure::Sealing : r.error().failure;
}

// Puts A at the position, or B where an A already stands, so the text really changes but stays
// valid Base64.
QString replaced(QString s, int position)
{
    s[position] = s[position] == u'A' ? u'B' : u'A';
    return s;
}

} // namespace

TEST(EncryptedText, MatchesAnIndependentImplementation)
{
    EXPECT_EQ(*EncryptedText::decryptText(knownStored), knownPlain);
    const QByteArray salt = counting(1, 18);
    auto key = EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), salt);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->toHex(), "c6c4682d4fe6fa553b14c2a5b7d45da30e38c0537b42b31cdb02f5a4f620489f");
    EXPECT_EQ(*EncryptedText::sealWithKey(knownPlain.toUtf8(), *key, salt, counting(100, 12)),
              knownStored);
}

TEST(EncryptedText, LayoutAndLengths)
{
    auto empty = EncryptedText::encryptText(QString());
    ASSERT_TRUE(empty);
    // Even empty plain text stores 12 nonce, 18 salt and 16 tag bytes, which encode to 16 + 24 +
    // 24 = 64 characters.
    EXPECT_EQ(empty->size(), 64);
    EXPECT_TRUE(empty->mid(40, 24).endsWith(QLatin1String("==")));
    EXPECT_EQ(*EncryptedText::decryptText(*empty), QString());

    const QStringList plains = {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")};
    const QStringList endings = {QStringLiteral("=="), QStringLiteral("="), QString()};
    for (int i = 0; i < 3; ++i) {
        auto stored = EncryptedText::encryptText(plains[i]);
        ASSERT_TRUE(stored);
        const QString cipher = stored->mid(64);
        EXPECT_EQ(cipher.size(), 4);
        EXPECT_EQ(cipher.count(u'='), endings[i].size());
    }
}

TEST(EncryptedText, FreshSaltAndNonceForEveryWrite)
{
    auto a = EncryptedText::encryptText(QStringLiteral("same"));
    auto b = EncryptedText::encryptText(QStringLiteral("same"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->left(16), b->left(16));
    EXPECT_NE(a->mid(16, 24), b->mid(16, 24));
    EXPECT_EQ(*EncryptedText::decryptText(*a), QStringLiteral("same"));
    EXPECT_EQ(*EncryptedText::decryptText(*b), QStringLiteral("same"));
}

TEST(EncryptedText, ReadFailures)
{
    EXPECT_EQ(failureOf(knownStored.left(63)), Failure::TooShort);
    EXPECT_EQ(failureOf(QString()), Failure::TooShort);
    EXPECT_EQ(failureOf(knownStored + QLatin1Char('\n')), Failure::BadBase64);
    QString star = knownStored;
    star[20] = u'*';
    EXPECT_EQ(failureOf(star), Failure::BadBase64);
    EXPECT_EQ(failureOf(knownStored.left(66)), Failure::BadBase64);
    // The new nonce field is 16 characters of valid Base64 but decodes to 11 bytes, one short, so
    // the failure comes after decoding.
    EXPECT_EQ(failureOf(QString(knownStored).replace(0, 16, QStringLiteral("ZGVmZ2hpamtsbW4="))),
              Failure::BadSealedBox);
    // Positions 40, 64 and 3 lie in the tag, the cipher text and the nonce. Such changes still
    // decode and show only when the tag is checked.
    EXPECT_EQ(failureOf(replaced(knownStored, 40)), Failure::AuthenticationFailed);
    EXPECT_EQ(failureOf(replaced(knownStored, 64)), Failure::AuthenticationFailed);
    EXPECT_EQ(failureOf(replaced(knownStored, 3)), Failure::AuthenticationFailed);
    EXPECT_EQ(failureOf(knownStored, "AnotherPassPhrase"), Failure::AuthenticationFailed);
}

TEST(EncryptedText, PlainBytesThatAreNotUtf8AreTheNotTextFailure)
{
    const QByteArray salt = counting(1, 18);
    auto key = EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), salt);
    // C3 opens a two-byte UTF-8 sequence that 28 cannot continue. The bytes are sealed properly,
    // so only the conversion to text can fail.
    auto stored = EncryptedText::sealWithKey("ok \xC3\x28", *key, salt, counting(7, 12));
    ASSERT_TRUE(stored);
    EXPECT_EQ(failureOf(*stored), Failure::NotText);
}

TEST(EncryptedText, RandomSourceFailureIsAnErrorValue)
{
    EncryptedText::setRandomSource([](unsigned char*, size_t) { return false; });
    auto r = EncryptedText::encryptText(QStringLiteral("x"));
    // The failing source must go before the assertions, since a failed ASSERT leaves the test and
    // later tests would inherit it.
    EncryptedText::setRandomSource({});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().failure, Failure::RandomSource);
}

TEST(Base64, StrictDecoding)
{
    struct Case
    {
        const char* text;
        std::optional<QByteArray> bytes;
    };
    // Empty text decodes to no bytes, which is not the same as nullopt, the answer for refused
    // text. Padding counts only at the end of a full group of four.
    const Case cases[] = {
        {"", QByteArray()},          {"YQ==", QByteArray("a")}, {"YWI=", QByteArray("ab")},
        {"YWJj", QByteArray("abc")}, {"YQ=", std::nullopt},     {"YQ", std::nullopt},
        {"Y===", std::nullopt},      {"=YQ=", std::nullopt},    {"YQ==YWJj", std::nullopt},
        {"YW J", std::nullopt},      {"YWJ-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64::decodeStrict(QString::fromLatin1(c.text)), c.bytes) << c.text;
}
