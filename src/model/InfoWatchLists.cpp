// Rebuild of the trigger lists from the groups.
#include "model/Info.h"
#include "model/WatchLists.h"

void Info::updateWatchLists()
{
    watchStrings.clear();
    watchKeys.clear();
    bool added = false;
    for (int g = 0; g < m_groups.size(); ++g) {
        const QList<ButtonData>& buttons = m_groups[g].buttons;
        for (int b = 0; b < buttons.size(); ++b) {
            const ButtonData& button = buttons[b];
            if (!button.shortText.isEmpty()) {
                watchStrings.push_back({button.shortText, g, b});
                added = true;
            }
            if (button.shortKey != 0) {
                watchKeys.push_back({button.shortKey, g, b});
                added = true;
            }
        }
    }
    // The trigger layer creates the keyboard watch the first time there is something to watch.
    emit watchListsRebuilt(added);
}
