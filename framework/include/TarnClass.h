// Registration of a class, stated once: the class body says TARN_CLASS(X) (or one of its variants),
// its source file says TARN_REGISTER_CLASS(X, names...); with every name X answers to. The macros
// generate the record rtti_for_X, rtti_CreateX, rtti_ImplementsInterfaceX, GetClass and FindInterface.
#pragma once

#include <cstring>

#include "TarnObject.h"

// Inside an interface: the name by which objects are asked for it.
#define TARN_INTERFACE(I) \
  public:                 \
    static constexpr const char* kInterfaceName = #I;

// Inside a registered class: declares what TARN_REGISTER_CLASS defines. Leaves members public.
#define TARN_CLASS(X)                                              \
  public:                                                          \
    static constexpr const char* kInterfaceName = #X;              \
    const RTTIClass* GetClass() const override;                    \
    void* FindInterface(const char* interfaceName) const override; \
    static void* rtti_Create##X(const char* interfaceName);        \
    static bool rtti_ImplementsInterface##X(const char* interfaceName);

// Inside a single-instance class (a static instance plugin): one remembered object per process.
#define TARN_SINGLE_INSTANCE_CLASS(X) \
    TARN_CLASS(X)                     \
    TarnInstanceSlot m_rttiInstanceSlot;

// The non-owning memory of a single-instance class. The remembered pointer is forgotten when the
// object it names is destroyed, so a later request never reaches a dead object.
struct TarnInstanceSlot {
    // Address of the static pointer in TarnCreateSingleInstance that remembers this object; it is
    // null for an object that was never remembered, such as the temporary made by
    // TarnImplementsByTemporary.
    void** m_slot = nullptr;
    // The object this slot was set for, compared with the remembered pointer so that only the
    // object still remembered clears it.
    const void* m_self = nullptr;
    TarnInstanceSlot() = default;
    // A copy starts with an empty slot, so destroying a copy never clears the entry of the object
    // it was copied from.
    TarnInstanceSlot(const TarnInstanceSlot&) {}
    // Assignment keeps the target's own slot for the same reason.
    TarnInstanceSlot& operator=(const TarnInstanceSlot&) { return *this; }
    ~TarnInstanceSlot()
    {
        // If a later object has been remembered since, the pointer no longer equals m_self and is
        // left for that object.
        if (m_slot && *m_slot == m_self) *m_slot = nullptr;
    }
};

// Compile-time string equality for the static_assert in TARN_ANSWER_: "File" and "Files" stop at
// the end of the first, where 0 is compared with 's', so they are unequal.
constexpr bool TarnSameName(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Ordinary classes: a new object; asked for a name it does not answer, nothing is left behind.
template <class X>
void* TarnCreateOrdinary(const char* interfaceName)
{
    // The caller owns the object; with no name it receives the object itself as a void*.
    X* object = new X;
    if (!interfaceName) return static_cast<void*>(object);
    // FindInterface returns the object already converted to the requested interface, so a null
    // answer means the class does not list the name; the object is then deleted and null is
    // returned.
    void* part = object->FindInterface(interfaceName);
    if (!part) delete object;
    return part;
}

// Single-instance classes: every request for an interface reaches the remembered object.
template <class X>
void* TarnCreateSingleInstance(const char* interfaceName)
{
    // One remembered pointer per class X, shared by every request for it; it owns nothing, and the
    // object's slot clears it on destruction.
    static void* remembered = nullptr;
    // X must be declared with TARN_SINGLE_INSTANCE_CLASS, which provides m_rttiInstanceSlot.
    auto remember = [](X* object) {
        remembered = static_cast<void*>(object);
        object->m_rttiInstanceSlot.m_slot = &remembered;
        object->m_rttiInstanceSlot.m_self = remembered;
    };
    // A request without a name always builds a new object and makes it the remembered one; the
    // object remembered before is no longer reachable here, and its later destruction leaves the
    // new entry alone.
    if (!interfaceName) {
        X* object = new X;
        remember(object);
        return static_cast<void*>(object);
    }
    // An unknown name asked of an existing object returns null without destroying that object.
    if (remembered) return static_cast<X*>(remembered)->FindInterface(interfaceName);
    X* object = new X;
    remember(object);
    void* part = object->FindInterface(interfaceName);
    if (!part) delete object;  // its slot forgets it
    return part;
}

// Platform classes: one counted object per process, released when the module is unloaded.
template <class X>
void* TarnCreatePlatform(const char* interfaceName)
{
    // A counted reference held by a static, so the object lives until static destruction; it is
    // made only on the first request that carries a name.
    static Pointer<X> instance;
    // Without a name nothing is created and null is returned.
    if (!interfaceName) return nullptr;
    if (!instance) instance = new X;
    // An unanswered name leaves the shared object in place.
    return instance->FindInterface(interfaceName);
}

// Whether a class answers a name, asked of a temporary object (never the remembered one).
template <class X>
bool TarnImplementsByTemporary(const char* interfaceName)
{
    // Each query constructs and destroys a whole X, with every side effect of both; for a
    // single-instance class the temporary's slot is empty, so the remembered object is untouched.
    X* temporary = new X;
    const bool answers = temporary->FindInterface(interfaceName) != nullptr;
    delete temporary;
    return answers;
}

// Used for platform classes, so asking whether they implement a name never constructs one and
// always answers false, though FindInterface on their shared object still answers their listed
// names.
template <class X>
bool TarnImplementsNothing(const char*)
{
    return false;
}

// Passing the result through another macro has it rescanned, so that __VA_ARGS__ is split into
// separate arguments before the next macro receives it.
#define TARN_EXPAND_(x) x
// Each TARN_FE_n_ applies M to its first argument and hands the remaining n-1 to TARN_FE_(n-1)_,
// so M is applied to all n names in their written order.
#define TARN_FE_1_(M, a) M(a)
#define TARN_FE_2_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_1_(M, __VA_ARGS__))
#define TARN_FE_3_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_2_(M, __VA_ARGS__))
#define TARN_FE_4_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_3_(M, __VA_ARGS__))
#define TARN_FE_5_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_4_(M, __VA_ARGS__))
#define TARN_FE_6_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_5_(M, __VA_ARGS__))
#define TARN_FE_7_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_6_(M, __VA_ARGS__))
#define TARN_FE_8_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_7_(M, __VA_ARGS__))
#define TARN_FE_9_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_8_(M, __VA_ARGS__))
#define TARN_FE_10_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_9_(M, __VA_ARGS__))
#define TARN_FE_11_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_10_(M, __VA_ARGS__))
#define TARN_FE_12_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_11_(M, __VA_ARGS__))
#define TARN_FE_13_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_12_(M, __VA_ARGS__))
#define TARN_FE_14_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_13_(M, __VA_ARGS__))
#define TARN_FE_15_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_14_(M, __VA_ARGS__))
#define TARN_FE_16_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_15_(M, __VA_ARGS__))
#define TARN_FE_17_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_16_(M, __VA_ARGS__))
#define TARN_FE_18_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_17_(M, __VA_ARGS__))
#define TARN_FE_19_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_18_(M, __VA_ARGS__))
#define TARN_FE_20_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_19_(M, __VA_ARGS__))
#define TARN_FE_21_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_20_(M, __VA_ARGS__))
#define TARN_FE_22_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_21_(M, __VA_ARGS__))
#define TARN_FE_23_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_22_(M, __VA_ARGS__))
#define TARN_FE_24_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_23_(M, __VA_ARGS__))
#define TARN_FE_25_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_24_(M, __VA_ARGS__))
#define TARN_FE_26_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_25_(M, __VA_ARGS__))
#define TARN_FE_27_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_26_(M, __VA_ARGS__))
#define TARN_FE_28_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_27_(M, __VA_ARGS__))
#define TARN_FE_29_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_28_(M, __VA_ARGS__))
#define TARN_FE_30_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_29_(M, __VA_ARGS__))
#define TARN_FE_31_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_30_(M, __VA_ARGS__))
#define TARN_FE_32_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_31_(M, __VA_ARGS__))
#define TARN_FE_33_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_32_(M, __VA_ARGS__))
#define TARN_FE_34_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_33_(M, __VA_ARGS__))
#define TARN_FE_35_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_34_(M, __VA_ARGS__))
#define TARN_FE_36_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_35_(M, __VA_ARGS__))
#define TARN_FE_37_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_36_(M, __VA_ARGS__))
#define TARN_FE_38_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_37_(M, __VA_ARGS__))
#define TARN_FE_39_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_38_(M, __VA_ARGS__))
#define TARN_FE_40_(M, a, ...) M(a) TARN_EXPAND_(TARN_FE_39_(M, __VA_ARGS__))
// The names are followed by the 40 macro names counting down, so the 41st argument is the macro
// for the count: with two names A and B, TARN_FE_40_ is third and TARN_FE_2_ lands 41st. At most
// 40 names can be listed.
#define TARN_FE_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, \
                      _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40,  \
                      NAME, ...)                                                                                      \
    NAME
// TARN_FOR_EACH(M, A, B) becomes M(A) M(B).
#define TARN_FOR_EACH(M, ...)                                                                                        \
    TARN_EXPAND_(TARN_FE_PICK_(__VA_ARGS__, TARN_FE_40_, TARN_FE_39_, TARN_FE_38_, TARN_FE_37_, TARN_FE_36_,         \
                               TARN_FE_35_, TARN_FE_34_, TARN_FE_33_, TARN_FE_32_, TARN_FE_31_, TARN_FE_30_,         \
                               TARN_FE_29_, TARN_FE_28_, TARN_FE_27_, TARN_FE_26_, TARN_FE_25_, TARN_FE_24_,         \
                               TARN_FE_23_, TARN_FE_22_, TARN_FE_21_, TARN_FE_20_, TARN_FE_19_, TARN_FE_18_,         \
                               TARN_FE_17_, TARN_FE_16_, TARN_FE_15_, TARN_FE_14_, TARN_FE_13_, TARN_FE_12_,         \
                               TARN_FE_11_, TARN_FE_10_, TARN_FE_9_, TARN_FE_8_, TARN_FE_7_, TARN_FE_6_, TARN_FE_5_, \
                               TARN_FE_4_, TARN_FE_3_, TARN_FE_2_, TARN_FE_1_)(M, __VA_ARGS__))

#define TARN_ANSWER_(I)                                                                            \
    static_assert(TarnSameName(I::kInterfaceName, #I), #I " must declare its own interface name"); \
    if (std::strcmp(interfaceName, #I) == 0) return static_cast<I*>(self);

// Ends a registration so that it is written as a statement, TARN_REGISTER_CLASS(X, ...); and tag
// tools and outlines see the definition that follows it as one of its own.
#define TARN_REGISTER_END_(X) static_assert(sizeof(X) > 0, "a class is registered where it is complete")

// The record names the class, its creation function and its implements test; the public macros
// below choose which CREATE and IMPLEMENTS templates fill these in, and FindInterface answers
// exactly the names listed.
#define TARN_REGISTER_WITH_(X, CREATE, IMPLEMENTS, ...)                                     \
    static RTTIClass rtti_for_##X(#X, &X::rtti_Create##X, &X::rtti_ImplementsInterface##X); \
    const RTTIClass* X::GetClass() const                                                    \
    {                                                                                       \
        return &rtti_for_##X;                                                               \
    }                                                                                       \
    void* X::FindInterface(const char* interfaceName) const                                 \
    {                                                                                       \
        X* self = const_cast<X*>(this);                                                     \
        TARN_FOR_EACH(TARN_ANSWER_, __VA_ARGS__)                                            \
        return nullptr;                                                                     \
    }                                                                                       \
    void* X::rtti_Create##X(const char* interfaceName)                                      \
    {                                                                                       \
        return CREATE<X>(interfaceName);                                                    \
    }                                                                                       \
    bool X::rtti_ImplementsInterface##X(const char* interfaceName)                          \
    {                                                                                       \
        return IMPLEMENTS<X>(interfaceName);                                                \
    }                                                                                       \
    TARN_REGISTER_END_(X)

// In the class's source file: the record and the names the class answers to (its own included).
#define TARN_REGISTER_CLASS(X, ...) TARN_REGISTER_WITH_(X, TarnCreateOrdinary, TarnImplementsByTemporary, __VA_ARGS__)
// Creation goes through the remembered object, while the implements test still uses a temporary.
#define TARN_REGISTER_SINGLE_INSTANCE_CLASS(X, ...) \
    TARN_REGISTER_WITH_(X, TarnCreateSingleInstance, TarnImplementsByTemporary, __VA_ARGS__)
// Creation returns the shared counted object, and the implements test always answers false.
#define TARN_REGISTER_PLATFORM_CLASS(X, ...) \
    TARN_REGISTER_WITH_(X, TarnCreatePlatform, TarnImplementsNothing, __VA_ARGS__)

// A registered class that answers no interface name at all.
#define TARN_REGISTER_CLASS_ANSWERING_NOTHING(X)                                            \
    static RTTIClass rtti_for_##X(#X, &X::rtti_Create##X, &X::rtti_ImplementsInterface##X); \
    const RTTIClass* X::GetClass() const                                                    \
    {                                                                                       \
        return &rtti_for_##X;                                                               \
    }                                                                                       \
    void* X::FindInterface(const char*) const                                               \
    {                                                                                       \
        return nullptr;                                                                     \
    }                                                                                       \
    void* X::rtti_Create##X(const char* interfaceName)                                      \
    {                                                                                       \
        return TarnCreateOrdinary<X>(interfaceName);                                        \
    }                                                                                       \
    bool X::rtti_ImplementsInterface##X(const char*)                                        \
    {                                                                                       \
        return false;                                                                       \
    }                                                                                       \
    TARN_REGISTER_END_(X)
