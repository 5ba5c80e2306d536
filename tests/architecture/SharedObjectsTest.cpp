/*
 * Tests the process-wide shared-object pool. Objects are published under the name they report,
 * found by exact name, withdrawn by identity, and kept alive by the pool's own references until
 * ClearPool. NamedObject is the published type: its optional flag shows when the pool drops the
 * last reference, and its FindInterface can refuse one interface for a chosen name. The fixture
 * clears the pool after each test, so nothing published leaks into the next one.
 */
#include <gtest/gtest.h>

#include "SharedObjects.h"

namespace {

// An interface with no members of its own, used only to see whether GetSharedInterface asks the
// published object for it.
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
    // Answers SharedObject for every name, and Clock for every name but Timeless, so a test can
    // publish an object that lacks the interface.
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<NamedObject*>(this);
        if (String(name) == SharedObject::kInterfaceName) return static_cast<SharedObject*>(self);
        if (String(name) == Clock::kInterfaceName && m_name != "Timeless") return static_cast<Clock*>(self);
        return nullptr;
    }

  private:
    String m_name;
    // May be null; when it is set, the destructor writes true through it, so the flag must outlive
    // the object.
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
    EXPECT_TRUE(pool.GetObject("Dial").IsNull());

    const Pointer<SharedObject> first = new NamedObject("Dial");
    const Pointer<SharedObject> second = new NamedObject("Dial");
    const Pointer<SharedObject> timeLine = new NamedObject("Time Table");
    pool.AddObject(first);
    pool.AddObject(timeLine);
    pool.AddObject(second);
    EXPECT_EQ(pool.GetObject("Dial"), first);
    EXPECT_EQ(pool.GetObject("Time Table"), timeLine);
    // Names are compared byte for byte.
    EXPECT_TRUE(pool.GetObject("dial").IsNull());
    EXPECT_TRUE(pool.GetObject("Time Table ").IsNull());

    pool.RemoveObject(first);
    EXPECT_EQ(pool.GetObject("Dial"), second);
    pool.RemoveObject(first);  // no longer published: nothing changes
    EXPECT_EQ(pool.GetObject("Dial"), second);
    EXPECT_EQ(pool.GetObject("Time Table"), timeLine);
}

TEST_F(SharedObjectsPool, RemovingAnObjectPublishedTwiceWithdrawsBothEntries)
{
    SharedObjects& pool = GetSharedObjects();
    const Pointer<SharedObject> dial = new NamedObject("Dial");
    pool.AddObject(dial);
    pool.AddObject(dial);
    // One reference is held by dial and one by each of the two entries, so the pool takes a
    // reference for every AddObject call.
    EXPECT_EQ(dial->GetRefCount(), 3);
    pool.RemoveObject(dial);
    EXPECT_TRUE(pool.GetObject("Dial").IsNull());
    EXPECT_EQ(dial->GetRefCount(), 1);
}

TEST_F(SharedObjectsPool, ThePoolKeepsObjectsAliveUntilItIsCleared)
{
    bool destroyed = false;
    GetSharedObjects().AddObject(new NamedObject("Ledger", &destroyed));
    // A null pointer is accepted without disturbing the Ledger entry that was published before it.
    GetSharedObjects().AddObject(nullptr);
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(GetSharedObjects().GetObject("Ledger").IsNull());
    GetSharedObjects().ClearPool();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(GetSharedObjects().GetObject("Ledger").IsNull());
}

TEST_F(SharedObjectsPool, GetSharedInterfaceFindsByDisplayNameAndAsksForTheInterface)
{
    const Pointer<SharedObject> clock = new NamedObject("Metronome");
    GetSharedObjects().AddObject(clock);
    GetSharedObjects().AddObject(new NamedObject("Timeless"));

    // The object's own FindInterface gives the Clock pointer; casting both sides to void* compares
    // the two addresses directly.
    EXPECT_EQ(static_cast<void*>(GetSharedInterface<Clock>("Metronome").Get()),
              clock->FindInterface(Clock::kInterfaceName));
    EXPECT_TRUE(GetSharedInterface<Clock>("Timeless").IsNull());  // published, but no such interface
    EXPECT_TRUE(GetSharedInterface<Clock>("Nobody").IsNull());
}
