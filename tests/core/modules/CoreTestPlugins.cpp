// Plug-ins for the core tests: a key-framed holder with one absolute and one accumulating value,
// an instance and key frame that use it, a holder that is not persistent, and a cast member that
// keeps the bytes of its data file.
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "DiskFile.h"
#include "FieldIO.h"
#include "KeyFramedHolder.h"
#include "KeyFramedInstance.h"
#include "PluginInterfaces.h"
#include "PluginModule.h"
#include "SharedObjects.h"
#include "SolvaneCoreInterfaces.h"
#include "TestObjectNames.h"
#include "TimeLine.h"

// An interface with no members of its own; TestKeyFrame and TestInstance pick their holders by
// this name, so any holder registered under it rides on their key frames.
class PropertyHolderForTestThings : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderForTestThings)
};

class TestMotionProperties : public virtual BasePlugin,
                             public virtual KeyFramedHolder,
                             public virtual PropertyHolderForTestThings,
                             public virtual Persistent {
    TARN_CLASS(TestMotionProperties)
  public:
    // The count 2 passed with kSpecs and m_values must match the length of both arrays, since the
    // base holder is given them as a pair.
    TestMotionProperties() : KeyFramedHolder(kSpecs, m_values, 2) {}
    // The field order here (two floats, then the string) must stay the same as in LoadFromFile,
    // which reads the fields back in this order with no tag or length check.
    void WriteToFile(Pointer<QVFile> file) override
    {
        WriteFloat32(file, m_values[0]);
        WriteFloat32(file, m_values[1]);
        WriteString(file, m_type);
    }
    void LoadFromFile(Pointer<QVFile> file) override
    {
        m_values[0] = ReadFloat32(file);
        m_values[1] = ReadFloat32(file);
        ReadString(file, m_type);
    }

  private:
    // Entry i describes m_values[i]. Each entry holds a property name, a second name and a flag,
    // which is false for Colour and true for TranslateX.
    static constexpr ValueSpec kSpecs[2] = {{"Colour", "AccumColour", false}, {"TranslateX", "AccumTranslateX", true}};
    float m_values[2] = {0.0f, 0.0f};
};

// The names after the class are the interfaces it is registered as; PropertyHolderForTestThings is
// the one the key frame and instance below look for.
TARN_REGISTER_CLASS(TestMotionProperties, TestMotionProperties, BasePlugin, PropertyHolder, PropertyHolderForKeyFrame,
                    KeyFramedHolder, PropertyHolderForTestThings, Persistent);

class TestKeyFrame : public KeyFrame {
    TARN_CLASS(TestKeyFrame)
  public:
    // Fills the key frame with every holder registered under PropertyHolderForTestThings, so a
    // TestKeyFrame carries TestMotionProperties.
    void InitialiseProperties() override { InitialiseKeyFrameHolders("PropertyHolderForTestThings"); }
};

TARN_REGISTER_CLASS(TestKeyFrame, TestKeyFrame, KeyFrame, HasProperties, Persistent);

class TestInstance : public virtual BasePlugin, public KeyFramedInstance {
    TARN_CLASS(TestInstance)
  public:
    // Adds the usual instance holders first, then the key frame class list filtered to
    // PropertyHolderForTestThings, so the instance holds the same values its key frames change.
    void InitialiseProperties() override
    {
        AddInstanceHolders();
        AddHolders(GetSolvaneCoreInterfaces()->GetClassList(SolvaneCoreInterfaces::kKeyFrame),
                   "PropertyHolderForTestThings");
    }
    // Takes any cast member, so tests can attach TestMember, the drawables or DummyCM alike.
    bool AcceptsCastMember(Pointer<CastMember>) override { return true; }
    // Properties come before the key frame list, and LoadFromFile reads them back in that same
    // order.
    void WriteToFile(Pointer<QVFile> file) override
    {
        HasProperties::WriteToFile(file);
        WriteKeyFrameList(file);
    }
    void LoadFromFile(Pointer<QVFile> file) override
    {
        HasProperties::LoadFromFile(file);
        LoadKeyFrameList(file);
    }

  protected:
    // New and loaded key frames both come from here, so each gets the test holders through
    // InitialiseProperties.
    Pointer<KeyFrame> CreateKeyFrame() override { return new TestKeyFrame; }
};

TARN_REGISTER_CLASS(TestInstance, TestInstance, BasePlugin, Instance, KeyFramedInstance, AllowsKeyFrames, HasProperties,
                    Persistent);

// A holder that is not persistent (it is written as an empty name and lost on reloading) and
// counts the frame changes it is told of, as "FrameCalls".
class TransientProperties : public virtual BasePlugin, public virtual PropertyHolder {
    TARN_CLASS(TransientProperties)
  public:
    // Only "FrameCalls" can be read; any other name returns false. Setting always fails, and no
    // names are listed.
    bool GetPropertyValue(const String& name, String& value) override
    {
        if (name != "FrameCalls") return false;
        value = String(m_frameCalls);
        return true;
    }
    bool SetPropertyValue(const String&, const String&) override { return false; }
    // Counts every call, whatever the frames or instance.
    void PlayerFrameChange(int, int, Instance*) override { ++m_frameCalls; }
    Array<String> GetPropertyNames() override { return Array<String>(); }

  private:
    int m_frameCalls = 0;
};

TARN_REGISTER_CLASS(TransientProperties, TransientProperties, BasePlugin, PropertyHolder);

// A cast member whose data is any file; it keeps the bytes it loaded.
class TestMember : public virtual BasePlugin, public virtual CastMember {
    TARN_CLASS(TestMember)
  public:
    // file may be null; LoadFromFile then falls back to a new DiskFile.
    void SetFilePath(Pointer<QVFile> file, const String& path) override
    {
        m_file = file;
        m_path = path;
    }
    String GetFilePath() override { return m_path; }
    String GetShortName() override
    {
        // "@intro.bin" gives "intro.bin", "media/a.bin" gives "a.bin", and "a.bin" stays whole. An
        // '@' path is never cut at a slash, so "@dir/x" gives "dir/x".
        const char* name = m_path;
        if (*name == '@') return String(name + 1);
        const char* slash = std::strrchr(name, '/');
        return String(slash ? slash + 1 : name);
    }
    Array<String> GetSupportedExtensions() override { return Array<String>(); }
    // A failed open returns false and leaves m_bytes as it was. Once opened, the file is always
    // closed, whether or not the read worked.
    bool LoadFromFile() override
    {
        Pointer<QVFile> file = m_file ? m_file : Pointer<QVFile>(new DiskFile);
        if (!file->OpenFile(m_path, "rb")) return false;
        m_bytes.assign(file->GetFileSize(), 0);
        // A file of zero bytes counts as read without calling ReadData. Otherwise the whole size
        // must come back as one item.
        const bool read = m_bytes.empty() || file->ReadData(m_bytes.data(), m_bytes.size(), 1) == 1;
        file->CloseFile();
        return read;
    }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}

  private:
    std::vector<char> m_bytes;
    Pointer<QVFile> m_file;
    String m_path;
};

TARN_REGISTER_CLASS(TestMember, TestMember, BasePlugin, CastMember);

// Drawable members: each draws a square over the whole view in its own grey, a lamp before models.
template <int kOrder>
class TestDrawable : public virtual BasePlugin, public virtual CastMember, public virtual Renderable {
  public:
    void SetFilePath(Pointer<QVFile>, const String&) override {}
    String GetFilePath() override { return String(); }
    String GetShortName() override { return String(); }
    Array<String> GetSupportedExtensions() override { return Array<String>(); }
    bool LoadFromFile() override { return true; }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}
    void Render(Pointer<Instance>) override
    {
        // For TestModelCM, 500 gives grey 0.5; for TestLampCM, 250 gives 0.25. This lets a test
        // tell from the pixel which member drew last.
        const float grey = kOrder / 1000.0f;
        glColor3f(grey, grey, grey);
        glBegin(GL_QUADS);
        glVertex3f(-1.0f, -1.0f, 0.0f);
        glVertex3f(1.0f, -1.0f, 0.0f);
        glVertex3f(1.0f, 1.0f, 0.0f);
        glVertex3f(-1.0f, 1.0f, 0.0f);
        glEnd();
    }
    int GetRenderOrder() override { return kOrder; }
};

class TestModelCM : public TestDrawable<500> {
    TARN_CLASS(TestModelCM)
};
TARN_REGISTER_CLASS(TestModelCM, TestModelCM, BasePlugin, CastMember, Renderable);

class TestLampCM : public TestDrawable<250> {
    TARN_CLASS(TestLampCM)
};
TARN_REGISTER_CLASS(TestLampCM, TestLampCM, BasePlugin, CastMember, Renderable);

// Counts the frame changes it is told of; published as "Frame Counter", read as "Calls" and "Last".
class TestFrameCounter : public virtual StaticInstancePlugin,
                         public virtual SharedObject,
                         public virtual NotifyFrameChange,
                         public virtual PropertyHolder {
    TARN_SINGLE_INSTANCE_CLASS(TestFrameCounter)
  public:
    void Initialise() override {}
    void Uninitialise() override {}
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kFrameCounterName; }
    // Moving from frame 3 to frame 4 sets m_last to "3->4" and adds one to m_calls.
    void FrameChanged(int oldFrame, int newFrame) override
    {
        ++m_calls;
        m_last = String(oldFrame) + String("->") + String(newFrame);
    }
    // Only "Calls" and "Last" can be read; other names return false and leave value untouched.
    bool GetPropertyValue(const String& name, String& value) override
    {
        if (name == "Calls") {
            value = String(m_calls);
        } else if (name == "Last") {
            value = m_last;
        } else {
            return false;
        }
        return true;
    }
    bool SetPropertyValue(const String&, const String&) override { return false; }
    Array<String> GetPropertyNames() override { return Array<String>(); }

  private:
    int m_calls = 0;
    String m_last;
};
TARN_REGISTER_SINGLE_INSTANCE_CLASS(TestFrameCounter, TestFrameCounter, BasePlugin, StaticInstancePlugin, SharedObject,
                                    NotifyFrameChange, PropertyHolder);

// Class names, one per line, with a newline after the last one as well.
SOLVANE_PROJECTOR_PLUGIN_LIST(
    "TestMotionProperties\nTestInstance\nTransientProperties\nTestMember\nTestModelCM\nTestLampCM\n"
    "TestFrameCounter\n")
