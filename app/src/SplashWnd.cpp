#include "SplashWnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "ResourceFile.h"

bool SplashWnd::s_enabled = false;
SplashWnd* SplashWnd::s_pCurrent = nullptr;

namespace {

// The splash picture compiled into the program; null when it is missing.
QImage LoadSplashPicture()
{
    Pointer<ResourceFile> file = new ResourceFile;
    if (!file->OpenFile("IDB_SPLASH\nBITMAP", "rb")) return QImage();
    QByteArray bytes(static_cast<qsizetype>(file->GetFileSize()), Qt::Uninitialized);
    const unsigned read = file->ReadData(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
    file->CloseFile();
    return QImage::fromData(bytes.left(static_cast<qsizetype>(read)), "BMP");
}

// Left-aligned, "&" shown as it is (no mnemonics), line breaks honoured, nothing clipped.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs;
// Anti-aliased glyphs may reach a pixel or two past the box the font reports.
constexpr int kTextMargin = 3;

bool IsSplashDismissingPress(const QEvent* message)
{
    switch (message->type()) {
        case QEvent::KeyPress:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: {
            const Qt::MouseButton button = static_cast<const QMouseEvent*>(message)->button();
            return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
        }
        default:
            return false;
    }
}

}  // namespace

void SplashWnd::EnableSplashScreen(bool enable)
{
    s_enabled = enable;
}

void SplashWnd::ShowSplashScreen(QWidget* owner)
{
    if (!s_enabled || s_pCurrent) return;
    const QImage picture = LoadSplashPicture();
    if (picture.isNull()) return;
    s_pCurrent = new SplashWnd(owner, picture);
    s_pCurrent->show();
    // Start-up runs no event loop, so the splash must be painted before this returns.
    s_pCurrent->repaint();
}

SplashWnd::SplashWnd(QWidget* owner, const QImage& picture)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_picture(picture.convertToFormat(QImage::Format_RGB32))
{
    // The picture covers every pixel: no background to erase, so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

SplashWnd::~SplashWnd()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

void SplashWnd::SetStatusLine(const QString& text)
{
    if (s_pCurrent) s_pCurrent->ReplaceLine(s_pCurrent->m_statusLine, text);
}

void SplashWnd::SetDebuggerLine(const QString& text)
{
    if (s_pCurrent) s_pCurrent->ReplaceLine(s_pCurrent->m_debuggerLine, text);
}

void SplashWnd::ReplaceLine(QString& line, const QString& text)
{
    const QRect before = TextArea();
    line = text;
    // Start-up runs no event loop, so the lines must be painted before returning. Loading prints
    // hundreds of lines: only the text that went and the text that came are painted again.
    if (isVisible()) repaint(before | TextArea());
}

QRect SplashWnd::TextArea() const
{
    const QFontMetrics metrics(QApplication::font());
    const QRect status =
        metrics.boundingRect(QRect(kTextLeft, kStatusTop, width(), height()), kTextFlags, m_statusLine);
    const QRect debugger =
        metrics.boundingRect(QRect(kTextLeft, kDebuggerTop, width(), height()), kTextFlags, m_debuggerLine);
    return (status | debugger).adjusted(-kTextMargin, -kTextMargin, kTextMargin, kTextMargin) & rect();
}

bool SplashWnd::PreTranslateAppMessage(const QEvent* message)
{
    if (!s_pCurrent || !IsSplashDismissingPress(message)) return false;
    // A message box has its own loop and owns the input until it is answered.
    if (QApplication::activeModalWidget()) return false;
    s_pCurrent->HideSplashScreen();
    return true;
}

void SplashWnd::HideSplashScreen()
{
    QWidget* owner = parentWidget();
    s_pCurrent = nullptr;
    hide();
    // This very press may still be on its way through the splash's window: let Qt finish with it.
    deleteLater();
    if (owner && owner->isVisible()) owner->repaint();
}

void SplashWnd::paintEvent(QPaintEvent* event)
{
    // The window's backing store is the composing surface: what is shown never flickers.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(event->rect(), m_picture, event->rect());
    painter.setPen(Qt::black);
    painter.setFont(QApplication::font());
    painter.drawText(QRect(kTextLeft, kStatusTop, width(), height()), kTextFlags, m_statusLine);
    painter.drawText(QRect(kTextLeft, kDebuggerTop, width(), height()), kTextFlags, m_debuggerLine);
}
