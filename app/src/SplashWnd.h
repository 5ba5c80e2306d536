// SplashWnd: the picture shown while the program starts, with two text lines of progress. At
// most one exists; the first key or mouse-button press anywhere in the program takes it away and
// goes no further.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class SplashWnd : public QWidget {
  public:
    // Where the two lines are drawn, in window pixels.
    static constexpr int kTextLeft = 15;
    static constexpr int kStatusTop = 187;
    static constexpr int kDebuggerTop = 202;

    static void EnableSplashScreen(bool enable = true);
    // Shows the splash owned by `owner`, unless it is disabled, already shown or has no picture.
    static void ShowSplashScreen(QWidget* owner);
    // Both are dropped while there is no splash.
    static void SetStatusLine(const QString& text);
    static void SetDebuggerLine(const QString& text);
    // Hides the splash on a key or button press and reports the press as consumed.
    static bool PreTranslateAppMessage(const QEvent* message);
    // The splash on screen, or null.
    static SplashWnd* GetCurrent() { return s_pCurrent; }

    QString GetStatusLine() const { return m_statusLine; }
    QString GetDebuggerLine() const { return m_debuggerLine; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SplashWnd(QWidget* owner, const QImage& picture);
    ~SplashWnd() override;
    void HideSplashScreen();
    // Puts `text` into `line` and repaints the lines' area before returning.
    void ReplaceLine(QString& line, const QString& text);
    // Where the two lines are drawn; the rest of the picture never changes.
    QRect TextArea() const;

    QImage m_picture;  // in the window's own format, so painting it is a plain copy
    QString m_statusLine;
    QString m_debuggerLine;

    static bool s_enabled;
    static SplashWnd* s_pCurrent;
};
