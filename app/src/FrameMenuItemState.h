// FrameMenuItemState: a menu item's state as its owner sees it during one update query; it wraps
// the item itself and must not outlive the query.
#pragma once

#include "MenuManager.h"

class QAction;

class FrameMenuItemState : public virtual MenuItemState {
  public:
    explicit FrameMenuItemState(QAction* item) : m_pItem(item) {}

    void SetCheck(bool checked) override;
    void SetRadio(bool checked) override;
    void Enable(bool enabled) override;
    void SetText(const String& text) override;
    void Show(bool shown) override;
    void* FindInterface(const char* name) const override;

  private:
    QAction* m_pItem;
};
