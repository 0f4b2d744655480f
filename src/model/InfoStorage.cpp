// Placeholder until the data file, group files and the Windows import land.
#include "model/Info.h"

bool Info::importWindowsDataFile(const QString&) { return false; }
QString Info::dataFileURL() { return {}; }
bool Info::loadData(const QString&) { return false; }
bool Info::importGroup(const QString&) { return false; }
bool Info::saveData(const QString&) { return false; }
bool Info::exportGroup(int, const QString&) { return false; }
