// DummyCM: the do-nothing cast member, a starting point for other member classes.
#pragma once

#include "CastMember.h"
#include "PluginInterfaces.h"

class TARN_EXPORT DummyCM : public virtual BasePlugin, public virtual CastMember {
    TARN_CLASS(DummyCM)
  public:
    void SetFilePath(Pointer<QVFile>, const String&) override {}
    String GetFilePath() override { return String(); }
    String GetShortName() override { return String(); }
    Array<String> GetSupportedExtensions() override { return Array<String>(); }
    bool LoadFromFile() override { return true; }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}
};
