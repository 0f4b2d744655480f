#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// One entry of the trigger lists: a text shortcut or a packed key combination, and the button.
struct WatchString
{
    QString watchString;
    int group = 0;
    int button = 0;
};

struct WatchKey
{
    int64_t watchKey = 0;
    int group = 0;
    int button = 0;
};

extern std::vector<WatchString> watchStrings;
extern std::vector<WatchKey> watchKeys;
