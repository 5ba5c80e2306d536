/*
 * Checks the registry of document windows through a window that only counts its redraws.
 * Registering one window twice makes each update redraw it twice, and a single unregister call
 * drops both of its entries while the other window keeps being redrawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "windows/MDIChildWnd.h"

namespace {

// A document window that counts how often the registry has it redraw its picture.
class CountingWindow : public virtual MDIChildWnd, public virtual VirtualDC {
  public:
    QWidget* GetFrameWindow() override { return nullptr; }
    void RedrawVirtualDC() override { ++m_redraws; }
    // Answers interface lookups by name with the matching base-class pointer, so the registry can
    // reach the window and its drawing side of one object; any other name gives null.
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<CountingWindow*>(this);
        if (std::string(name) == "MDIChildWnd") return static_cast<MDIChildWnd*>(self);
        if (std::string(name) == "VirtualDC") return static_cast<VirtualDC*>(self);
        return nullptr;
    }
    int m_redraws = 0;
};

}  // namespace

TEST(MDIChildRegistry, OneUnregisterRemovesEveryEntryOfAWindow)
{
    Pointer<CountingWindow> twice = new CountingWindow;
    Pointer<CountingWindow> once = new CountingWindow;
    RegisterMDIChildWindow(twice);
    RegisterMDIChildWindow(once);
    // This is the second registration of the same window, so the registry now holds two entries
    // for it.
    RegisterMDIChildWindow(twice);
    UpdateAllMDIChildWindows();
    EXPECT_EQ(twice->m_redraws, 2);
    EXPECT_EQ(once->m_redraws, 1);
    UnregisterMDIChildWindow(twice);
    UpdateAllMDIChildWindows();
    EXPECT_EQ(twice->m_redraws, 2);
    EXPECT_EQ(once->m_redraws, 2);
    UnregisterMDIChildWindow(once);
    UpdateAllMDIChildWindows();
    EXPECT_EQ(once->m_redraws, 2);
}
