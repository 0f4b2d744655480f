#pragma once

#include "platform/Desktop.h"

// A clipboard in memory; `refuse` makes setText fail.
class FakeClipboard : public Clipboard
{
public:
    QString text() override { return contents; }
    bool setText(const QString& text) override;

    QString contents;
    bool refuse = false;
    int sets = 0;
};
