// A stand-in for the menu manager and a closer of modal boxes, for the tests of the authoring
// program.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

#include "MenuManager.h"
#include "SharedObjects.h"

// Closes every modal message box as soon as it is shown and keeps its title and text.
class ModalBoxCloser {
  public:
    struct Box {
        std::string title;
        std::string text;
    };

    // Polls every 5 ms from the Qt event loop, so boxes are closed only while a loop runs, as one
    // does inside a modal exec.
    ModalBoxCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
                // Ok ends the box's exec, so the code that showed it carries on as if the user had
                // clicked.
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(5);
    }
    const std::vector<Box>& Boxes() const { return m_boxes; }

  private:
    QTimer m_timer;
    std::vector<Box> m_boxes;
};

// Answers the menu calls the main window makes and records them. Commands and update queries are
// kept in order, every queried item reports disabled and ticked, and each prompt is m_prompt
// followed by the id.
class FakeMenuManager : public virtual SharedObject, public virtual MenuManager {
  public:
    String GetSharedObjectName() override { return kMenuManagerName; }
    // Adds no item and returns -1 for every call.
    int AddMenuItem(int, String, String, Pointer<MenuHandler>, bool, bool, String) override { return -1; }
    void OnCommand(int commandId) override { m_commands.push_back(commandId); }
    void OnUpdateCommand(int commandId, Pointer<MenuItemState> state) override
    {
        m_updates.push_back(commandId);
        state->Enable(false);
        state->SetCheck(true);
    }
    String GetPromptString(int commandId) override { return m_prompt + String(commandId); }
    // Gives out only the two interfaces it implements; lookups by any other name get null.
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<FakeMenuManager*>(this);
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, MenuManager::kInterfaceName)) return static_cast<MenuManager*>(self);
        return nullptr;
    }

    String m_prompt = "Managed prompt ";
    std::vector<int> m_commands;
    std::vector<int> m_updates;
};
