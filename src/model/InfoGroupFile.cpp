// Export and import of one group.
#include "model/EncryptedText.h"
#include "model/Info.h"
#include "model/RecordsJson.h"
#include "model/TextFile.h"
#include "platform/Alerts.h"

bool Info::exportGroup(int group, const QString& path)
{
    const auto fail = [](const QString& description) {
        showAlert(QStringLiteral("An error occured while exporting the group."), description);
        return false;
    };
    // Indexes count from 0 but the message counts from 1: with three groups, index 3 is refused as
    // "group number 4". The test comes first because m_groups.at() needs a valid index.
    if (group < 0 || group >= m_groups.size())
        return fail(QStringLiteral("There is no group number %1.").arg(group + 1));
    // It holds every group and the settings: one group written over it would be all that is
    // left should the program end before its next save.
    if (isDataFile(path))
        return fail(QStringLiteral("\"%1\" is the data file of Zembrane, which holds all groups "
                                   "and the settings. Choose another file for the group.")
                        .arg(path));
    Expected<QByteArray> plain = RecordsJson::groupLine(m_groups.at(group));
    if (!plain)
        return fail(plain.error());
    const Status written = EncryptedText::writeFile(path, *plain);
    if (!written)
        return fail(written.error());
    return true;
}

// Reading, decrypting and parsing all finish before the store is touched, so a failure at any
// stage leaves the groups as they were.
bool Info::importGroup(const QString& path)
{
    const auto fail = [](const QString& description) {
        showAlert(QStringLiteral("An error occured while importing the group."), description);
        return false;
    };
    Expected<QString, TextFile::ReadError> stored = TextFile::readUtf8(path);
    if (!stored)
        return fail(stored.error().description);
    Expected<QByteArray, EncryptedText::Error> plain = EncryptedText::decryptUtf8(*stored);
    if (!plain) {
        // This failure ends without an alert; the caller learns of it from the return value alone.
        if (plain.error().failure == EncryptedText::Failure::NotText)
            return false;
        return fail(plain.error().description);
    }
    Expected<GroupData> group = RecordsJson::groupFromLine(*plain);
    if (!group)
        return fail(group.error());
    // The new group goes last, so existing indexes still fit, but an added group counts as Reshape
    // and raises the generation. The store is left dirty, as nothing is saved here.
    updateGroups([&](QList<GroupData>& groups) { groups.append(*group); }, GroupsChange::Reshape);
    return true;
}
