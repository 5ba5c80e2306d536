#include <gtest/gtest.h>

#include "SharedObjects.h"

namespace {

class Clock : public virtual BaseObject {
    TARN_INTERFACE(Clock)
};

// A published object that tells when it is destroyed.
class NamedObject : public virtual SharedObject, public virtual Clock {
  public:
    NamedObject(const char* name, bool* destroyed = nullptr) : m_name(name), m_destroyed(destroyed) {}
    ~NamedObject() override
    {
        if (m_destroyed) *m_destroyed = true;
    }
    String GetSharedObjectName() override { return m_name; }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<NamedObject*>(this);
        if (String(name) == SharedObject::kInterfaceName) return static_cast<SharedObject*>(self);
        if (String(name) == Clock::kInterfaceName && m_name != "Timeless") return static_cast<Clock*>(self);
        return nullptr;
    }

  private:
    String m_name;
    bool* m_destroyed;
};

class SharedObjectsPool : public ::testing::Test {
  protected:
    void TearDown() override { GetSharedObjects().ClearPool(); }
};

}  // namespace

TEST_F(SharedObjectsPool, TheFirstPublishedOfANameWinsUntilItIsWithdrawn)
{
    SharedObjects& pool = GetSharedObjects();
    EXPECT_TRUE(pool.GetObject("Player").IsNull());

    const Pointer<SharedObject> first = new NamedObject("Player");
    const Pointer<SharedObject> second = new NamedObject("Player");
    const Pointer<SharedObject> timeLine = new NamedObject("Time Line");
    pool.AddObject(first);
    pool.AddObject(timeLine);
    pool.AddObject(second);
    EXPECT_EQ(pool.GetObject("Player"), first);
    EXPECT_EQ(pool.GetObject("Time Line"), timeLine);
    // Names are compared byte for byte.
    EXPECT_TRUE(pool.GetObject("player").IsNull());
    EXPECT_TRUE(pool.GetObject("Time Line ").IsNull());

    pool.RemoveObject(first);
    EXPECT_EQ(pool.GetObject("Player"), second);
    pool.RemoveObject(first);  // no longer published: nothing changes
    EXPECT_EQ(pool.GetObject("Player"), second);
    EXPECT_EQ(pool.GetObject("Time Line"), timeLine);
}

TEST_F(SharedObjectsPool, RemovingAnObjectPublishedTwiceWithdrawsBothEntries)
{
    SharedObjects& pool = GetSharedObjects();
    const Pointer<SharedObject> player = new NamedObject("Player");
    pool.AddObject(player);
    pool.AddObject(player);
    EXPECT_EQ(player->GetRefCount(), 3);
    pool.RemoveObject(player);
    EXPECT_TRUE(pool.GetObject("Player").IsNull());
    EXPECT_EQ(player->GetRefCount(), 1);
}

TEST_F(SharedObjectsPool, ThePoolKeepsObjectsAliveUntilItIsCleared)
{
    bool destroyed = false;
    GetSharedObjects().AddObject(new NamedObject("Project", &destroyed));
    GetSharedObjects().AddObject(nullptr);
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(GetSharedObjects().GetObject("Project").IsNull());
    GetSharedObjects().ClearPool();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(GetSharedObjects().GetObject("Project").IsNull());
}

TEST_F(SharedObjectsPool, GetSharedInterfaceFindsByDisplayNameAndAsksForTheInterface)
{
    const Pointer<SharedObject> clock = new NamedObject("Player Timer");
    GetSharedObjects().AddObject(clock);
    GetSharedObjects().AddObject(new NamedObject("Timeless"));

    EXPECT_EQ(static_cast<void*>(GetSharedInterface<Clock>("Player Timer").Get()),
              clock->FindInterface(Clock::kInterfaceName));
    EXPECT_TRUE(GetSharedInterface<Clock>("Timeless").IsNull());  // published, but no such interface
    EXPECT_TRUE(GetSharedInterface<Clock>("Nobody").IsNull());
}
