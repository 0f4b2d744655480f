// The matcher's cost per released key while 10,000 buttons have text shortcuts.
#include "model/Info.h"
#include "model/WatchLists.h"
#include "typing/KeyTables.h"
#include "typing/TriggerMatcher.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int shortcutCount = 10000;
const char letters[] = "asdfhgzxcvbqwery"; // key codes 0..15 on the U.S. layout, 16 letters

void fillLayout()
{
    for (int k = 0; k < 16; ++k)
        keyboardLayoutTable[0][k] = QString(QChar(letters[k]));
}

// Shortcuts of four letters, all different, none of them "aaaa".
QList<GroupData> groupsWithShortcuts()
{
    QList<GroupData> groups;
    for (int g = 0; g < shortcutCount / 100; ++g) {
        GroupData group(QStringLiteral("group %1").arg(g));
        for (int b = 0; b < 100; ++b) {
            ButtonData button;
            button.name = QStringLiteral("button %1").arg(b);
            int n = g * 100 + b + 1;
            for (int i = 0; i < 4; ++i, n /= 16)
                button.shortText += QChar(letters[n % 16]);
            group.buttons.append(button);
        }
        groups.append(group);
    }
    return groups;
}

// Every key of a word compares the buffer with all shortcuts; the last one matches none.
void BM_KeyUpWithTenThousandShortcuts(benchmark::State& state)
{
    fillLayout();
    Info info;
    info.setGroups(groupsWithShortcuts());
    info.updateWatchLists();
    TriggerMatcher matcher(&info);
    int hints = 0;
    matcher.showHint = [&] { ++hints; };
    const int word[] = {0, 0, 0, 0, 49}; // "aaaa", then Space
    size_t i = 0;
    for (auto _ : state) {
        matcher.keyMessage(word[i]);
        i = (i + 1) % std::size(word);
    }
    benchmark::DoNotOptimize(hints);
    state.SetLabel(std::to_string(watchStrings.size()) + " shortcuts");
}
BENCHMARK(BM_KeyUpWithTenThousandShortcuts);

// A key-up that completes a shortcut and opens the hint (the last of 10,000 entries).
void BM_KeyUpMatchingTheLastShortcut(benchmark::State& state)
{
    fillLayout();
    Info info;
    info.setGroups(groupsWithShortcuts());
    info.updateWatchLists();
    TriggerMatcher matcher(&info);
    const QString last = watchStrings.back().watchString;
    for (auto _ : state) {
        state.PauseTiming();
        typedText = last.left(3);
        state.ResumeTiming();
        for (int k = 0; k < 16; ++k) {
            if (QChar(letters[k]) == last.back()) {
                matcher.keyMessage(k);
                break;
            }
        }
    }
    if (info.hintButton() != 99)
        state.SkipWithError("the last shortcut did not match");
}
BENCHMARK(BM_KeyUpMatchingTheLastShortcut);

} // namespace

BENCHMARK_MAIN();
