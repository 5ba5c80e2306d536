#include "MovieOutput.h"

#include <csignal>

#include "AppPath.h"
#include "Tarn.h"

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void AskToStop(int signal)
{
    g_stopSignal = signal;
}

// The sound module, as the plug-in folder loads it, and its one call that points it at a device
// of the caller's for its next start (the module owns the device from then on).
constexpr const char* kSoundModule = "Plugins/Chime.so";
constexpr const char* kUseSoundDeviceName = "UseSoundDevice";
using UseSoundDeviceFunction = void (*)(ALCdevice*, const int*);

}  // namespace

MovieOutput::~MovieOutput()
{
    m_recorder.reset();
    if (m_module) TarnCloseModule(m_module);
}

bool MovieOutput::Begin(const MovieSettings& settings, std::string& error)
{
    m_module = TarnOpenModule(GetAppPath(kMovieModule));
    if (!m_module) {
        error = std::string("cannot load the movie writer ") + kMovieModule + ": " +
                (TarnModuleError() ? TarnModuleError() : "not found");
        return false;
    }
    const auto create =
        reinterpret_cast<CreateMovieRecorderFunction>(TarnModuleSymbol(m_module, kCreateMovieRecorderName));
    if (!create) {
        error = std::string("the movie writer ") + kMovieModule + " is damaged: it has no " + kCreateMovieRecorderName;
        return false;
    }
    m_recorder.reset(create());
    return m_recorder->Begin(settings, error);
}

void MovieOutput::InitialisingSingletons()
{
    // Opening the module again only finds the one the folder loaded; without it there is no sound.
    void* sound = TarnOpenModule(GetAppPath(kSoundModule));
    if (!sound) return;
    const auto use = reinterpret_cast<UseSoundDeviceFunction>(TarnModuleSymbol(sound, kUseSoundDeviceName));
    if (use) {
        std::vector<int> attributes;
        m_soundDevice = m_recorder->OpenSoundDevice(attributes, m_soundError);
        if (m_soundDevice) use(m_soundDevice, attributes.data());
    } else {
        m_soundError = std::string("the sound module ") + kSoundModule + " cannot play into a movie";
    }
    TarnCloseModule(sound);
}

bool MovieOutput::Start(bool withSound, std::string& error)
{
    if (withSound && !m_soundDevice) {
        error = "cannot record the project's sound: " +
                (m_soundError.empty() ? "the sound module is missing" : m_soundError);
        return false;
    }
    return m_recorder->Start(withSound ? m_soundDevice : nullptr, error);
}

void MovieOutput::CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int MovieOutput::StopSignal()
{
    return g_stopSignal;
}
