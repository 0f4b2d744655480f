#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

// One hit of the search window: indexes into Info::groups() at the moment of the search.
struct SearchResults
{
    int group = 0;
    int button = 0;
    friend bool operator==(const SearchResults&, const SearchResults&) = default;
};

// The buttons of every group whose caption or text contains `searchFor`, letter case ignored;
// each button once, in group then button order. Hints, text shortcuts and key combinations are
// not searched. An empty search text finds nothing.
QList<SearchResults> searchButtons(const QList<GroupData>& groups, const QString& searchFor);

// True when `hit` still names a button of `groups`.
bool hitExists(const QList<GroupData>& groups, const SearchResults& hit);
