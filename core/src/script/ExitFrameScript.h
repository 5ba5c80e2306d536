// ExitFrameScript: the holder of a frame script. Its script ("ExitFrame") runs when playback
// leaves the frame script's frame; it is compiled whenever the text is set or loaded.
#pragma once

#include "Persistent.h"
#include "PluginInterfaces.h"
#include "PropertyHolderScript.h"

class TARN_EXPORT ExitFrameScript : public virtual BasePlugin,
                                    public virtual PropertyHolderScript,
                                    public virtual Persistent,
                                    public virtual PropertyHolderForFrameScript {
    TARN_CLASS(ExitFrameScript)
  public:
    // "ExitFrame", matched exactly.
    bool GetPropertyValue(const String& name, String& value) override;
    bool SetPropertyValue(const String& name, const String& value) override;
    // Runs the script when the player moves away from the owner's frame during playback.
    void PlayerFrameChange(int oldFrame, int newFrame, Instance* owner) override;
    // The script is edited through GetScriptNames, not in the property editor.
    Array<String> GetPropertyNames() override { return Array<String>(); }

    Array<String> GetScriptNames() override;

    // The script text as one string.
    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;

  private:
    // Keeps m_lines in step with m_script; false while no script compiler is published.
    bool CompileScript();

    String m_script;
    Array<String> m_lines;
    bool m_compiled = true;  // the empty script needs no compiling
};
