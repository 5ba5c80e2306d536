// MenuManagerStdImpl: the "Menu Manager". Command ids are handed out from 101 on, one per command
// item, and never reused; dispatch is a linear search, which a few dozen items make the simple
// choice.
#pragma once

#include "MenuManager.h"
#include "PluginInterfaces.h"
#include "SharedObjects.h"

// One command item: the id it carries in the menu bar and the owner's own number for it.
class TARN_EXPORT MenuItemRecord : public virtual BaseObject {
  public:
    MenuItemRecord(int commandId, int itemId, Pointer<MenuHandler> handler, const String& prompt)
        : m_commandId(commandId), m_itemId(itemId), m_pHandler(handler), m_prompt(prompt)
    {
    }

    int m_commandId;
    int m_itemId;
    Pointer<MenuHandler> m_pHandler;
    String m_prompt;
};

class TARN_EXPORT MenuManagerStdImpl : public virtual StaticInstancePlugin,
                                       public virtual SharedObject,
                                       public virtual MenuManager {
    TARN_SINGLE_INSTANCE_CLASS(MenuManagerStdImpl)
  public:
    static constexpr int kFirstCommandId = 101;

    void Initialise() override {}
    void Uninitialise() override { m_records.SetSize(0); }
    Array<String> GetDependencies() override { return Array<String>(); }
    String GetSharedObjectName() override { return kMenuManagerName; }

    int AddMenuItem(int itemId, String path, String text, Pointer<MenuHandler> handler, bool popUp, bool separator,
                    String prompt) override;
    void OnCommand(int commandId) override;
    void OnUpdateCommand(int commandId, Pointer<MenuItemState> state) override;
    String GetPromptString(int commandId) override;

  private:
    Pointer<MenuItemRecord> FindRecord(int commandId) const;

    int m_nextCommandId = kFirstCommandId;
    Array<Pointer<MenuItemRecord>> m_records;  // in order of registration
};
