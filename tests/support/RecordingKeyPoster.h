#pragma once

#include "platform/Keyboard.h"

#include <QList>
#include <functional>
#include <ostream>

// Records every stroke instead of posting it.
class RecordingKeyPoster : public KeyPoster
{
public:
    struct Stroke
    {
        uint16_t keyCode;
        uint64_t flags;
        bool operator==(const Stroke&) const = default;
    };

    void postKeyStroke(uint16_t keyCode, uint64_t flags) override;
    void flush() override { ++flushes; }

    QList<Stroke> strokes;
    int flushes = 0;
    // Called after each recorded stroke, e.g. to interleave other recordings.
    std::function<void(const Stroke&)> onStroke;
};

// Readable failures in GoogleTest.
void PrintTo(const RecordingKeyPoster::Stroke& s, std::ostream* os);
