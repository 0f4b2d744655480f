// A download from a sender faster than the file takes the bytes keeps the program's memory
// bounded: it grows by far less than what was sent, and a body without end meets the
// download's size limit, not the end of memory.
#include "FastHttpSender.h"
#include "UpdateFixture.h"
#include "support/WaitFor.h"
#include "update/UpdateNetwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define ZEM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEM_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ZEM_ADDRESS_SANITIZER
// From the sanitizer runtime; not every compiler ships its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#ifdef ZEM_ADDRESS_SANITIZER

// The most memory the program held since this was made, above what it held then. Under
// AddressSanitizer, whose quarantine keeps freed blocks resident, it is the bytes the allocator
// has handed out, looked at on each sample().
class MemoryGrowth
{
public:
    void sample() { m_peak = std::max(m_peak, allocated()); }
    qint64 bytes()
    {
        sample();
        return m_peak - m_start;
    }

private:
    static qint64 allocated() { return qint64(__sanitizer_get_current_allocated_bytes()); }
    qint64 m_start = allocated();
    qint64 m_peak = m_start;
};

#else

qint64 statusBytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The most memory the program held since this was made, above what it held then: the peak of
// its resident set, which the kernel resets here (else the peak before counts as the start).
class MemoryGrowth
{
public:
    MemoryGrowth()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        m_start = statusBytes(reset ? "VmRSS" : "VmHWM");
    }
    void sample() {}
    qint64 bytes() const { return statusBytes("VmHWM") - m_start; }

private:
    qint64 m_start = 0;
};

#endif

using DownloadMemoryTest = UpdateFixture;

// Downloads what `sender` sends; `whileWaiting` runs on each turn of the wait.
Expected<QString> download(const FastHttpSender& sender, const std::function<void()>& whileWaiting)
{
    qputenv("ZEMBRANE_UPDATE_URL", sender.base().toUtf8());
    std::optional<Expected<QString>> result;
    QObject owner;
    UpdateNetwork::downloadFile(sender.base() + "/files/zembrane.deb", &owner,
                                [&](Expected<QString> r) { result = std::move(r); });
    const bool ended = waitFor(
        [&] {
            whileWaiting();
            return result.has_value();
        },
        120000);
    return ended ? std::move(*result) : unexpected(QStringLiteral("no result in time"));
}

} // namespace

TEST_F(DownloadMemoryTest, AFastSenderDoesNotPileTheBodyUpInMemory)
{
    const qint64 mib = 1024 * 1024;
    const qint64 bound = 48 * mib;
    struct Case
    {
        const char* what;
        qint64 size; // -1: no end, until the download's own limit ends it
        bool declareLength;
    };
    const Case cases[] = {
        {"without a length", 128 * mib, false},
        {"with a length", 128 * mib, true},
        {"without an end", -1, false},
    };
    // The first download loads the network's libraries and plug-ins: that memory is no part of
    // what a body costs.
    {
        FastHttpSender sender(1024, true);
        ASSERT_TRUE(sender.listening());
        const Expected<QString> result = download(sender, [] {});
        ASSERT_TRUE(result.hasValue()) << result.error().toStdString();
        EXPECT_TRUE(QDir(QFileInfo(*result).absolutePath()).removeRecursively());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FastHttpSender sender(c.size, c.declareLength);
        ASSERT_TRUE(sender.listening());
        MemoryGrowth growth;
        const Expected<QString> result = download(sender, [&] { growth.sample(); });
        EXPECT_LT(growth.bytes(), bound) << "sent " << sender.sent() << " bytes";
        if (c.size < 0) {
            ASSERT_FALSE(result.hasValue());
            EXPECT_EQ(result.error(), UpdateNetwork::tooLargeError);
            EXPECT_GT(sender.sent(), UpdateNetwork::maxDownloadBytes);
            EXPECT_TRUE(downloadFolders().isEmpty()) << downloadFolders().join(' ').toStdString();
            continue;
        }
        ASSERT_TRUE(result.hasValue()) << result.error().toStdString();
        EXPECT_EQ(sender.sent(), c.size);
        EXPECT_EQ(QFileInfo(*result).size(), c.size);
        // The next case starts from an empty folder, and the disk gets its room back.
        EXPECT_TRUE(QDir(QFileInfo(*result).absolutePath()).removeRecursively());
    }
}
