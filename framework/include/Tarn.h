// Tarn: the process-wide services of the framework: the debugger, the command line, explicitly
// loaded libraries, the platform interfaces and the current application.
#pragma once

#include "TarnArray.h"
#include "TarnDebugger.h"
#include "TarnPlatform.h"

class TarnApplication;

// One library loaded through Tarn::LoadLibrary; destroying the record unloads it.
class TARN_EXPORT LoadedLibrary : public virtual BaseObject {
    TARN_CLASS(LoadedLibrary)
  public:
    ~LoadedLibrary() override;
    bool Load(const String& name);
    const String& GetName() const { return m_name; }

  private:
    String m_name;
    void* m_hModule = nullptr;
};

class TARN_EXPORT Tarn {
  public:
    Tarn() = delete;

    static CTPointer<Debugger> GetDebugger();
    static void SetDebugger(Pointer<Debugger> debugger);

    static const String& GetCommandLine();
    static void SetCommandLine(const String& commandLine);

    static bool LoadLibrary(const String& name);
    static void UnloadLibrary(const String& name);

    static bool LoadPlatform(const String& configFile);
    static Pointer<Window> GetWindow();
    static Pointer<Input> GetInput();
    static Pointer<Timer> GetTimer();

    static TarnApplication* GetApplication();
    static void CleanUp();

  private:
    friend class TarnApplication;
    static void SetApplication(TarnApplication* application);
};

// Platform module handles, for the loaders built on top of the framework.
TARN_EXPORT void* TarnOpenModule(const char* path);  // null on failure
TARN_EXPORT void TarnCloseModule(void* handle);
TARN_EXPORT void* TarnModuleSymbol(void* handle, const char* name);
TARN_EXPORT const char* TarnModuleError();  // the loader's last error text
