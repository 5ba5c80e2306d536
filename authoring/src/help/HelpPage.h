// The guide page of a document window: a window names its page of the author's guide, and F1 opens
// the guide there while that window is the active one.
#pragma once

#include <QString>
#include <QWidget>

inline constexpr const char* kHelpPageProperty = "SolvaneHelpPage";

inline void SetHelpPage(QWidget* window, const char* page)
{
    window->setProperty(kHelpPageProperty, QString::fromLatin1(page));
}

// The page `window` names, or an empty string.
inline QString GetHelpPage(const QWidget* window)
{
    return window ? window->property(kHelpPageProperty).toString() : QString();
}
