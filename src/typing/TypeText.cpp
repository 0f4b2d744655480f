// Placeholder until the interpreter lands.
#include "typing/TypeText.h"

void typeText(const QString&, uint64_t) {}
