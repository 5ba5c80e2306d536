// What the authoring program and the authoring plug-ins share about the main window without
// linking against one another: how to find it, the command message that menu items and shortcuts
// send to it, and the project's state it shows. Header only, on purpose.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QString>

#include <utility>

// The main window's title; the project's name goes before it.
inline constexpr const char* kMainWindowTitle = "Solvane 3D Multimedia Authoring Tool";

// The property that marks the application's main window among the top-level widgets.
inline constexpr const char* kMainWindowProperty = "SolvaneMainWindow";

// The application's main window, or null when there is none (yet, or any more).
inline QMainWindow* GetMainWindow()
{
    if (!qApp) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->property(kMainWindowProperty).toBool()) return qobject_cast<QMainWindow*>(widget);
    }
    return nullptr;
}

// The main window's invokable method that shows the player's current frame in its own pane of the
// status bar, and the call every frame change makes (queued when it comes from another thread).
inline constexpr const char* kShowFrameNumberMethod = "ShowFrameNumber";

inline void ShowFrameNumber(int frame)
{
    if (QMainWindow* window = GetMainWindow())
        QMetaObject::invokeMethod(window, kShowFrameNumberMethod, Q_ARG(int, frame));
}

// A command message: what a menu item or a shortcut sends to the main window, with its id.
class CommandEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x111);

    explicit CommandEvent(int commandId) : QEvent(kType), m_commandId(commandId) {}
    int GetCommandId() const { return m_commandId; }

  private:
    int m_commandId;
};

// The project's state as the main window shows it (in its title): the project's file name, empty
// while it has none, and whether the project differs from the one last opened, begun or saved.
class ProjectStateEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x112);

    ProjectStateEvent(QString name, bool modified) : QEvent(kType), m_name(std::move(name)), m_modified(modified) {}
    const QString& GetName() const { return m_name; }
    bool IsModified() const { return m_modified; }

  private:
    QString m_name;
    bool m_modified;
};

// Tells the main window the project's state, at once; nothing when there is no main window.
inline void ShowProjectState(const QString& name, bool modified)
{
    if (QMainWindow* window = GetMainWindow()) {
        ProjectStateEvent state(name, modified);
        QCoreApplication::sendEvent(window, &state);
    }
}

// Delivers a command to the main window at once; false when there is no main window.
inline bool SendCommand(int commandId)
{
    QMainWindow* window = GetMainWindow();
    if (!window) return false;
    CommandEvent command(commandId);
    QCoreApplication::sendEvent(window, &command);
    return true;
}
