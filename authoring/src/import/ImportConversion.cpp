#include "ImportConversion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "AtelierWindow.h"
#include "module/AppFolder.h"
#include "module/ToolProcess.h"

namespace {

const QTemporaryDir& ImportFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + "/solvane-import-XXXXXX");
    return folder;
}

// Shown while a conversion takes longer than a moment: the author sees that the program works,
// and can stop a file that takes too long (or a hostile file on which the converter never ends).
class ConversionProgress {
  public:
    ConversionProgress(const String& name, const char* what)
        : m_dialog(QString("Converting \"%1\" into %2...").arg(QFile::decodeName(name.c_str()), what), "Cancel", 0, 0,
                   GetMainWindow())
    {
        m_dialog.setWindowTitle("Insert Cast Member");
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(kShowAfterMs);
        m_dialog.reset();  // shown only by Idle, once the conversion is not over in a moment
        m_clock.start();
    }
    ~ConversionProgress()
    {
        if (m_cursor) QApplication::restoreOverrideCursor();
    }

    // Keeps the windows painted; the author's input waits, except for the dialog once it shows.
    void Idle()
    {
        if (!m_dialog.isVisible() && m_clock.elapsed() >= kShowAfterMs) {
            m_dialog.show();
            QApplication::setOverrideCursor(Qt::ArrowCursor);  // over the wait cursor, for Cancel
            m_cursor = true;
        }
        QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
    }
    bool Cancelled() const { return m_dialog.wasCanceled(); }

  private:
    static constexpr int kShowAfterMs = 700;
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
    bool m_cursor = false;
};

// Why the converter did not write the file: its own reason ("modelconvert: FILE cannot be
// converted: REASON") without the part the message names already, else how it ended.
std::string ConverterReason(const ToolResult& result)
{
    static const std::string kLead = " cannot be converted: ";
    std::string reason = result.errors.empty() ? result.failure : result.errors;
    const size_t lead = reason.find(kLead);
    if (lead != std::string::npos) reason.erase(0, lead + kLead.size());
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return reason;
}

}  // namespace

QString NewImportPath(const QString& fileName)
{
    static int count = 0;
    const QTemporaryDir& folder = ImportFolder();
    if (!folder.isValid()) return QString();
    const QString subfolder = folder.filePath(QString::number(++count));
    if (!QDir().mkpath(subfolder)) return QString();
    return subfolder + "/" + fileName;
}

bool RunImportConverter(const char* tool, const String& name, const char* what, const String& input,
                        const std::string& output, std::string& reason, bool& cancelled)
{
    const std::string app = AppFolder();
    ToolResult result;
    {
        ConversionProgress progress(name, what);
        result = RunTool(
            {app + "tools/" + tool, "--quiet", "--", input.c_str(), output}, app, [&] { progress.Idle(); },
            [&] { return progress.Cancelled(); });
        cancelled = progress.Cancelled();
    }
    if (result.succeeded) return true;
    reason = cancelled ? "the conversion was cancelled" : ConverterReason(result);
    QFile::remove(QFile::decodeName(output.c_str()));
    return false;
}
