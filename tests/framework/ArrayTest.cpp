#include <gtest/gtest.h>

#include <climits>

#include "TarnArray.h"
#include "TarnString.h"

namespace {

// Counts its destructions, so tests can see an object die exactly once.
class Tracked : public virtual BaseObject {
  public:
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

  private:
    int* m_destroyed;
};

// Counts every copy made of it, so tests can see how often an array moves its elements.
struct CopyCounted {
    static inline long copies = 0;
    CopyCounted() = default;
    CopyCounted(const CopyCounted&) { ++copies; }
    CopyCounted& operator=(const CopyCounted&)
    {
        ++copies;
        return *this;
    }
    bool operator==(const CopyCounted&) const { return true; }
};

}  // namespace

TEST(Array, AddReusesTheFirstNullSlotOrAppends)
{
    int p = 1, q = 2, r = 3;
    Array<int*> a;
    a.SetAt(0, &p);
    a.SetAt(2, &q);
    EXPECT_EQ(a.Add(&r), 1);
    Array<int*> b;
    b.Add(&p);
    b.Add(&q);
    EXPECT_EQ(b.Add(&r), 2);
    Array<String> strings;
    strings.Add("");
    EXPECT_EQ(strings.Add("x"), 1);  // an empty string is not a null slot
}

TEST(Array, SetAtGrowsAndRefusesNegativeIndices)
{
    Array<int*> a;
    int x = 0;
    EXPECT_FALSE(a.SetAt(-1, &x));
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_TRUE(a.SetAt(5, &x));
    ASSERT_EQ(a.GetSize(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], nullptr);
    EXPECT_EQ(a[5], &x);
    EXPECT_FALSE(a.Replace(6, &x));
    EXPECT_TRUE(a.Replace(0, &x));
}

TEST(Array, RemoveAllClosesGapsKeepingOrder)
{
    int p = 0, q = 0;
    Array<int*> a;
    a.Add(&p);
    a.Add(&q);
    a.Add(&p);
    EXPECT_EQ(a.RemoveAll(&p), 2);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], &q);
    EXPECT_EQ(a.RemoveAll(&p), 0);
}

TEST(Array, StackOperations)
{
    Array<Pointer<BaseObject>> empty;
    EXPECT_TRUE(empty.Pop().IsNull());
    EXPECT_TRUE(empty.GetLast().IsNull());
    Array<String> s;
    s.Add("a");
    s.Add("b");
    EXPECT_STREQ(s.GetLast(), "b");
    EXPECT_STREQ(s.Pop(), "b");
    EXPECT_EQ(s.GetSize(), 1);
    s.SetSize(0);
    EXPECT_EQ(s.GetSize(), 0);
}

TEST(Array, GrowingOneByOneMovesEachElementAFewTimes)
{
    const int n = 100000;
    CopyCounted::copies = 0;
    Array<CopyCounted> a;
    for (int i = 0; i < n; ++i) a.Add(CopyCounted());
    // Growth by one element at a time would copy n * n / 2 elements.
    EXPECT_LT(CopyCounted::copies, 4L * n);
    CopyCounted::copies = 0;
    while (a.GetSize() > 0) a.Pop();
    EXPECT_LT(CopyCounted::copies, 4L * n);
}

TEST(Array, SlotsBeyondTheSizeReadNullWhenTheArrayGrowsAgain)
{
    int p = 0;
    Array<int*> a;
    for (int i = 0; i < 8; ++i) a.Add(&p);
    a.SetSize(2);
    EXPECT_EQ(a.Pop(), &p);
    a.SetAt(5, &p);
    ASSERT_EQ(a.GetSize(), 6);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(a[i], nullptr) << i;
    EXPECT_EQ(a.Add(&p), 1);  // the first null slot is still reused
    EXPECT_FALSE(a.SetAt(INT_MAX, &p));
}

TEST(Counting, ReleaseToZeroDestroysExactlyOnce)
{
    int destroyed = 0;
    {
        Pointer<Tracked> a = new Tracked(&destroyed);
        Pointer<Tracked> b = a;
        EXPECT_EQ(a->GetRefCount(), 2);
        a = a;  // self-assignment keeps the object alive
        EXPECT_EQ(a->GetRefCount(), 2);
        b = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Counting, ArraysOfPointersHoldAndReleaseReferences)
{
    int destroyed = 0;
    Pointer<Tracked> object = new Tracked(&destroyed);
    {
        Array<Pointer<Tracked>> a;
        a.Add(object);
        a.SetAt(3, object);
        Array<Pointer<Tracked>> copy(a);
        EXPECT_EQ(object->GetRefCount(), 5);
        copy.SetSize(1);
        EXPECT_EQ(object->GetRefCount(), 4);
        a.Replace(0, nullptr);
        EXPECT_EQ(object->GetRefCount(), 3);
        // Dropping elements releases them at once, although the storage stays for later growth.
        a.Pop();
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(object->GetRefCount(), 1);
    object = nullptr;
    EXPECT_EQ(destroyed, 1);
}
