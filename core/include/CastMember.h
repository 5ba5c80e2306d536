// The cast list and its members: every model, light, text and sound a project uses is one cast
// member, and every instance on the time line refers to one.
#pragma once

#include "DrawingSurface.h"
#include "QVFile.h"
#include "TarnArray.h"

class Instance;
class MultiFile;

class TARN_EXPORT CastMember : public virtual BaseObject {
    TARN_INTERFACE(CastMember)
  public:
    // Where the member's data lives: a path beginning with "@" names an element of the project
    // container reached through `file`; any other path is a file on disk.
    virtual void SetFilePath(Pointer<QVFile> file, const String& path) = 0;
    virtual String GetFilePath() = 0;
    // The member's unique name in the cast list, also the element name of its data.
    virtual String GetShortName() = 0;
    // "description\npattern" per file type the class imports.
    virtual Array<String> GetSupportedExtensions() = 0;
    virtual bool LoadFromFile() = 0;
    virtual void DrawIcon(DrawingSurface& surface, const SurfaceRect& rect) = 0;
};

// A member whose instances are drawn.
class TARN_EXPORT Renderable : public virtual BaseObject {
    TARN_INTERFACE(Renderable)
  public:
    virtual void Render(Pointer<Instance> instance) = 0;
    // Lower orders are drawn first: lights 250, models 500.
    virtual int GetRenderOrder() = 0;
};

// A shared object that owns a part of the project file.
class TARN_EXPORT OwnsFile : public virtual BaseObject {
    TARN_INTERFACE(OwnsFile)
  public:
    // Replaces the contents with the project's; false (reported) when the part is damaged.
    virtual bool LoadFromProject(Pointer<QVFile> project) = 0;
    // Writes into `newContainer`; `oldContainer` (maybe null) holds data to carry over;
    // `projectPath` is the base of temporary file names. False when the part could not be written.
    virtual bool SaveToProject(Pointer<MultiFile> newContainer, Pointer<MultiFile> oldContainer,
                               const String& projectPath) = 0;
    virtual void ResetContents() = 0;
    // Interface names of owners that must be loaded first.
    virtual Array<String> GetLoadDependencies() = 0;
};

// The name the cast list is published under.
inline constexpr const char* kCastListName = "Cast List";

class TARN_EXPORT CastList : public virtual BaseObject {
    TARN_INTERFACE(CastList)
  public:
    virtual Array<Pointer<CastMember>>& GetCastMembers() = 0;
    virtual int AddCastMember(Pointer<CastMember> member) = 0;
    virtual int RemoveCastMember(Pointer<CastMember> member) = 0;
    // First member whose short name matches ignoring case; null for an empty name.
    virtual Pointer<CastMember> FindCastMember(const String& name) = 0;
};
