#include "TarnApplication.h"

#include <cstdint>

#include "Tarn.h"

namespace {
// One last timer reading shared by every application object of the process.
bool g_haveLastReading = false;
uint32_t g_lastReading = 0;
}  // namespace

TarnApplication::TarnApplication()
{
    Tarn::SetApplication(this);
}

TarnApplication::~TarnApplication() = default;

bool TarnApplication::Init()
{
    return true;
}

bool TarnApplication::Run()
{
    Pointer<Window> window = Tarn::GetWindow();
    while (window->ProcessMessages()) PreIdle();
    return true;
}

void TarnApplication::PreIdle()
{
    Pointer<Timer> timer = Tarn::GetTimer();
    if (!g_haveLastReading) {
        g_lastReading = timer->GetTime();
        g_haveLastReading = true;
    }
    const uint32_t reading = timer->GetTime();
    // Unsigned difference: a wrap of the millisecond counter still gives the true interval.
    const uint32_t elapsed = reading - g_lastReading;
    m_timePassed = static_cast<float>(elapsed) * 0.001f;
    g_lastReading = reading;
    OnIdle();
    Tarn::GetWindow()->Redraw();
}

void TarnApplication::OnIdle() {}

void TarnApplication::OnExit() {}

String TarnApplication::GetName()
{
    return "Unspecified";
}

String TarnApplication::GetCompany()
{
    return "Unspecified";
}

String TarnApplication::GetAuthors()
{
    return "\tUnspecified";
}

String TarnApplication::GetContactInfo()
{
    return "\tUnspecified";
}
