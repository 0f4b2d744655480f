// Placeholder until the trigger lists land.
#include "model/Info.h"

void Info::updateWatchLists() {}
