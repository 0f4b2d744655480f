#pragma once

#include "platform/Desktop.h"

// The CLIPBOARD selection through QClipboard. Needs a QGuiApplication; without one the
// clipboard is empty and refuses text.
class QtClipboard : public Clipboard
{
public:
    QString text() override;
    bool setText(const QString& text) override;
};
