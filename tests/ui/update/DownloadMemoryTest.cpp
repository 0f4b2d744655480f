// A download from a sender faster than the file takes the bytes keeps the program's memory
// bounded: it grows by far less than what was sent.
#include "FastHttpSender.h"
#include "support/UiFixture.h"
#include "support/WaitFor.h"
#include "update/UpdateNetwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define ZEM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEM_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ZEM_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {

qint64 statusKiB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The most memory the program held since this was made, above what it held then: its resident
// set (the kernel's peak, reset here). Under AddressSanitizer, whose quarantine keeps freed
// blocks resident, it is the bytes the allocator has handed out, looked at on each sample().
class MemoryGrowth
{
public:
    MemoryGrowth()
    {
#ifdef ZEM_ADDRESS_SANITIZER
        m_start = qint64(__sanitizer_get_current_allocated_bytes());
#else
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        m_peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        m_start = statusKiB(m_peakReset ? "VmRSS" : "VmHWM") * 1024;
#endif
        m_peak = m_start;
    }

    void sample()
    {
#ifdef ZEM_ADDRESS_SANITIZER
        m_peak = std::max(m_peak, qint64(__sanitizer_get_current_allocated_bytes()));
#endif
    }

    qint64 bytes()
    {
        sample();
#ifndef ZEM_ADDRESS_SANITIZER
        m_peak = statusKiB("VmHWM") * 1024;
#endif
        return m_peak - m_start;
    }

private:
    qint64 m_start = 0;
    qint64 m_peak = 0;
    bool m_peakReset = false;
};

class DownloadMemoryTest : public UiFixture
{
protected:
    static void SetUpTestSuite()
    {
        UiFixture::SetUpTestSuite();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        ASSERT_TRUE(QDir(dir.path()).mkpath("tmp"));
        tmp = dir.filePath("tmp");
        qputenv("TMPDIR", tmp.toUtf8());
    }

    void TearDown() override
    {
        qunsetenv("ZEMBRANE_UPDATE_URL");
        qunsetenv("TMPDIR");
        UiFixture::TearDown();
    }

    QString tmp;
};

} // namespace

TEST_F(DownloadMemoryTest, AFastSenderDoesNotPileTheBodyUpInMemory)
{
    const qint64 size = qint64(384) * 1024 * 1024;
    const qint64 bound = qint64(48) * 1024 * 1024;
    for (const bool declareLength : {false, true}) {
        SCOPED_TRACE(declareLength ? "with a length" : "without a length");
        FastHttpSender sender(size, declareLength);
        ASSERT_TRUE(sender.listening());
        qputenv("ZEMBRANE_UPDATE_URL", sender.base().toUtf8());
        MemoryGrowth growth;
        std::optional<Expected<QString>> result;
        QObject owner;
        UpdateNetwork::downloadFile(sender.base() + "/files/zembrane.deb", &owner,
                                    [&](Expected<QString> r) { result = std::move(r); });
        ASSERT_TRUE(waitFor(
            [&] {
                growth.sample();
                return result.has_value();
            },
            120000));
        ASSERT_TRUE(result->hasValue()) << result->error().toStdString();
        EXPECT_EQ(sender.sent(), size);
        EXPECT_EQ(QFileInfo(**result).size(), size);
        EXPECT_LT(growth.bytes(), bound) << "sent " << size << " bytes";
        // The next case starts from an empty folder, and the disk gets its room back.
        EXPECT_TRUE(QDir(QFileInfo(**result).absolutePath()).removeRecursively());
    }
}
