/*
 * Holds the process-wide framework state and loads modules with dlopen. LoadLibrary keeps each
 * loaded module as a LoadedLibrary record whose destructor closes it. LoadPlatform reads a
 * configuration file, loads the library named for each of the Window, Input and Timer keys, and
 * creates the named class through the class registry. Print and ErrorOut reach the debugger only
 * after SetDebugger has set one. CleanUp releases the platform objects before the library records,
 * because those objects come from classes in the libraries.
 */
#include "Tarn.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "ConfigReader.h"
#include "TarnApplication.h"
#include "TarnException.h"
#include "TarnFormat.h"

namespace {

// Process-wide state. Members are destroyed in reverse order: the platform interfaces first
// (timer, input, window), then the library records, then the debugger.
struct TarnState {
    Pointer<Debugger> debugger;
    Array<Pointer<LoadedLibrary>> libraries;
    String commandLine;
    Pointer<Window> window;
    Pointer<Input> input;
    Pointer<Timer> timer;
    // This pointer is not counted: the application object registers itself from its own
    // constructor and is not owned here.
    TarnApplication* application = nullptr;
};

TarnState g_state;

void Print(const String& text)
{
    // The text goes in as a "%s" argument, so a "%" inside it is never read as a format directive.
    if (g_state.debugger) g_state.debugger->Print("%s", text.c_str());
}

void ErrorOut(const String& text)
{
    if (g_state.debugger) g_state.debugger->ErrorOut("%s", text.c_str());
}

}  // namespace

void* TarnOpenModule(const char* path)
{
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here. RTLD_LOCAL keeps
    // the module's symbols out of the global namespace.
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void TarnCloseModule(void* handle)
{
    if (handle) dlclose(handle);
}

void* TarnModuleSymbol(void* handle, const char* name)
{
    return handle ? dlsym(handle, name) : nullptr;
}

const char* TarnModuleError()
{
    const char* error = dlerror();
    return error ? error : "";
}

TARN_REGISTER_CLASS(LoadedLibrary, LoadedLibrary);

LoadedLibrary::~LoadedLibrary()
{
    if (!m_hModule) return;
    TarnCloseModule(m_hModule);
    Print(Format("Unloaded library %s\n", m_name.c_str()));
}

namespace {

// The folder of the framework library itself, with its trailing "/".
std::string FrameworkFolder()
{
    Dl_info info{};
    // Calling dladdr on a function of this library gives the path of the framework library file
    // itself.
    if (!dladdr(reinterpret_cast<void*>(&TarnOpenModule), &info) || !info.dli_fname) return std::string();
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // For "/opt/app/lib/libframework.so" the result is "/opt/app/lib/". A path without "/" gives
    // the empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool LoadedLibrary::Load(const String& name)
{
    m_name = name;
    // A bare name means a library of the application: it lies beside the framework library. The
    // loader's own search would find it only through the caller's run path, which a sanitizer's
    // interception of dlopen hides.
    if (!std::strchr(name, '/')) {
        const std::string besideFramework = FrameworkFolder() + name.c_str();
        // Only a file that exists there is opened from there; otherwise the plain name goes to the
        // loader's own search.
        if (access(besideFramework.c_str(), F_OK) == 0) {
            m_hModule = TarnOpenModule(besideFramework.c_str());
            return m_hModule != nullptr;
        }
    }
    m_hModule = TarnOpenModule(name);
    return m_hModule != nullptr;
}

CTPointer<Debugger> Tarn::GetDebugger()
{
    return g_state.debugger;
}

void Tarn::SetDebugger(Pointer<Debugger> debugger)
{
    g_state.debugger = debugger;
}

const String& Tarn::GetCommandLine()
{
    return g_state.commandLine;
}

void Tarn::SetCommandLine(const String& commandLine)
{
    g_state.commandLine = commandLine;
}

bool Tarn::LoadLibrary(const String& name)
{
    // A name that is already loaded is not loaded twice, and slots emptied by UnloadLibrary are
    // skipped.
    for (int i = g_state.libraries.GetSize() - 1; i >= 0; --i) {
        if (g_state.libraries[i] && g_state.libraries[i]->GetName() == name) return true;
    }
    Pointer<LoadedLibrary> library = new LoadedLibrary;
    // On failure the Pointer drops the record, and the library list stays unchanged.
    if (!library->Load(name)) return false;
    Print(Format("Loaded library %s\n", name.c_str()));
    g_state.libraries.Add(library);
    return true;
}

void Tarn::UnloadLibrary(const String& name)
{
    for (int i = g_state.libraries.GetSize() - 1; i >= 0; --i) {
        if (g_state.libraries[i] && g_state.libraries[i]->GetName() == name) {
            // Replacing the entry with null instead of removing it keeps the indexes of the other
            // entries. Dropping the list's reference lets the record close its module.
            g_state.libraries.Replace(i, nullptr);
            return;
        }
    }
}

namespace {

// Creates the object named by one "library,class" entry and stores its interface in `slot`.
template <class I>
bool LoadPlatformInterface(ConfigReader& reader, const char* key, const char* missingMessage, Pointer<I>& slot)
{
    String value;
    if (!reader.ReadKey(key, value)) {
        ErrorOut(missingMessage);
        return false;
    }
    const char* comma = std::strchr(value, ',');
    // For "libplatform.so,PosixWindow" this loads libplatform.so and creates PosixWindow, passing
    // the key as the interface name.
    if (!comma) return true;  // no class given: this interface stays as it was
    const String libraryName(std::string(value.c_str(), comma).c_str());
    const String className(comma + 1);
    if (!Tarn::LoadLibrary(libraryName)) return false;
    try {
        const RTTIClass* cls = RTTIClass::FindClass(className);
        slot = static_cast<I*>(cls->CreateObject(key));
    } catch (Exception* e) {
        // The guard deletes the thrown exception when the catch block ends.
        const ExceptionGuard guard(e);
        ErrorOut(Format("ERROR while creating %s object.\n", className.c_str()));
        return false;
    }
    return true;
}

}  // namespace

bool Tarn::LoadPlatform(const String& configFile)
{
    Print(Format("Opening configuration file: %s\n", configFile.c_str()));
    ConfigReader reader(configFile);
    if (!reader.OpenFile()) {
        ErrorOut(Format("Unable to load config file: %s\n", configFile.c_str()));
        return false;
    }
    // The keys are read in the order Window, Input, Timer, and reading stops at the first failure,
    // leaving the slots filled so far as they are.
    if (!LoadPlatformInterface(reader, "Window", "Unable to read Window interface key\n", g_state.window)) return false;
    if (!LoadPlatformInterface(reader, "Input", "Unable to read Input interface key\n", g_state.input)) return false;
    if (!LoadPlatformInterface(reader, "Timer", "Unable to read Timer interface key\n", g_state.timer)) return false;
    Print("Closing configuration file.\n");
    reader.CloseFile();
    // This is false when an entry without a comma left an interface null.
    return g_state.window && g_state.input && g_state.timer;
}

Pointer<Window> Tarn::GetWindow()
{
    return g_state.window;
}

Pointer<Input> Tarn::GetInput()
{
    return g_state.input;
}

Pointer<Timer> Tarn::GetTimer()
{
    return g_state.timer;
}

TarnApplication* Tarn::GetApplication()
{
    return g_state.application;
}

void Tarn::SetApplication(TarnApplication* application)
{
    g_state.application = application;
}

void Tarn::CleanUp()
{
    Print("Releasing platform interfaces...\n");
    g_state.window = nullptr;
    g_state.timer = nullptr;
    g_state.input = nullptr;
    Print("Releasing loaded libraries...\n");
    for (int i = g_state.libraries.GetSize() - 1; i >= 0; --i) g_state.libraries.Replace(i, nullptr);
    Print("CleanUp completed.\n");
}
