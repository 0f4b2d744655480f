/*
 * Defines the two shared trigger lists, which both start empty.
 */
#include "model/WatchLists.h"

std::vector<WatchString> watchStrings;
std::vector<WatchKey> watchKeys;
