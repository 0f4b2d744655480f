// Load and save of a data file with 50 groups of 100 buttons, whole and without the key
// derivation (the records, the seal and the file).
#include "model/DataFileText.h"
#include "model/EncryptedText.h"
#include "model/Info.h"
#include "model/TextFile.h"
#include "platform/Log.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the same 5,000 buttons on every call, so that results of different runs can be compared.
QList<GroupData> groups()
{
    QList<GroupData> out;
    for (int g = 0; g < 50; ++g) {
        GroupData group(QStringLiteral("Group %1").arg(g));
        group.winRect = Rect{100, 550, 450, 350};
        group.columns = 3;
        for (int b = 0; b < 100; ++b) {
            ButtonData button;
            button.name = QStringLiteral("Button %1").arg(b);
            button.text = QStringLiteral("Dear customer,{Enter}thank you for your message %1."
                                         "{Tab}{Date}{Enter}")
                              .arg(b);
            button.hint = QStringLiteral("Types the answer number %1").arg(b);
            // Buttons 0, 10, 20 and so on up to 90 get a short text: 10 in each group, 500 in all.
            button.shortText = b % 10 == 0 ? QStringLiteral("ans%1").arg(b) : QString();
            group.buttons.append(button);
        }
        out.append(group);
    }
    return out;
}

// The state that all benchmarks share. The directory is removed with the fixture, so the files in
// it last until the process ends.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    Info info;
    QByteArray key;
    QByteArray salt;

    Fixture()
    {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        // Drops the log lines, so that writing them does not add to the measured times.
        Log::setSink([](const QString&) {});
        path = dir.filePath(QStringLiteral("Datafile.zembrane"));
        info.setGroups(groups());
        // Puts a file in place for loadWhole(), which may be the only benchmark selected.
        info.saveData(path);
        salt = *EncryptedText::randomBytes(EncryptedText::saltBytes);
        // The key depends on the salt, so the salt has to exist first; both are then reused by the
        // benchmarks that leave the derivation out.
        key = *EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), salt);
    }
};

// Built on the first call and kept. Each benchmark calls this before its loop, so the setup is not
// timed, even though the library may enter a benchmark function several times.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void saveWhole(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.info.saveData(f.path));
}

// Reads whatever was last written to f.path: by the fixture or by one of the two save benchmarks.
void loadWhole(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.info.loadData(f.path));
}

// Goes through encoding, sealing and the atomic write with the fixture's ready key, so the
// difference from saveWhole() is mainly the derivation.
void saveWithoutKeyDerivation(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const QByteArray plain = *DataFileText::encode(f.info.settings(), f.info.groups());
        // A nonce must not repeat under one key, so each round draws a new one and its cost is
        // part of the measurement.
        const QByteArray nonce = *EncryptedText::randomBytes(EncryptedText::nonceBytes);
        const QByteArray stored = *EncryptedText::sealUtf8WithKey(plain, f.key, f.salt, nonce);
        benchmark::DoNotOptimize(TextFile::writeAtomically(f.path, stored));
    }
}

void loadWithoutKeyDerivation(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray plain = *DataFileText::encode(f.info.settings(), f.info.groups());
    const QByteArray stored = *EncryptedText::sealUtf8WithKey(
        plain, f.key, f.salt, QByteArray(EncryptedText::nonceBytes, 'n'));
    // A file of its own leaves f.path to the other benchmarks.
    const QString sealedPath = f.dir.filePath(QStringLiteral("sealed.zembrane"));
    TextFile::writeAtomically(sealedPath, stored);
    for (auto _ : state) {
        // Undoes the save in reverse order: read, split into fields, open with the ready key,
        // decode. Handing the content to the store is timed too; it is the content encoded above,
        // so later benchmarks find the same data.
        const QString text = *TextFile::readUtf8(sealedPath);
        const QByteArray opened =
            *EncryptedText::openFieldsUtf8(*EncryptedText::splitStoredText(text), f.key);
        const DataFileText::Content content = *DataFileText::decode(opened);
        f.info.setSettings(content.settings);
        f.info.setGroups(content.groups);
    }
}

// Times the step that the two benchmarks above leave out, including the building of the pass
// phrase.
void keyDerivation(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), f.salt));
}

} // namespace

BENCHMARK(saveWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(loadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(saveWithoutKeyDerivation)->Unit(benchmark::kMillisecond);
BENCHMARK(loadWithoutKeyDerivation)->Unit(benchmark::kMillisecond);
BENCHMARK(keyDerivation)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
