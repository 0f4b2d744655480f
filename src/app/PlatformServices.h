#pragma once

#include <memory>

class AppDelegate;

// The real platform services of the running program, put into services() while this object
// lives (and taken out again when it goes).
class PlatformServices
{
public:
    explicit PlatformServices(AppDelegate& delegate);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

private:
    struct Owned;
    std::unique_ptr<Owned> m_owned;
};
