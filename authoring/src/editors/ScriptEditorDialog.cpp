/*
 * Edits the scripts of a set of script holders one at a time. On first show the selector is filled
 * with display names; choosing one loads its text from its holder by key; turning away or pressing
 * Close stores the text back and reports a project edit. Each load and each store runs the script
 * compiler's line splitting and CheckScript over the text, and a fault fills the status line and
 * marks the line in the text. m_current is the index whose text is shown, and m_problemScript with
 * m_problemText remember which script, and which text, the status speaks of.
 */
#include "ScriptEditorDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "AtelierWindow.h"
#include "QVFile.h"
#include "ScriptCompiler.h"
#include "ScriptTextEdit.h"
#include "SharedObjects.h"
#include "project/ProjectEdits.h"

namespace {

// Used both as the window title and as the title of the too-long warning.
constexpr const char* kTitle = "Script Editor Dialog";

// An entry of GetScriptNames: the display name, a line feed, the key.
void SplitScriptEntry(const String& entry, QString& displayName, String& key)
{
    const char* text = entry.c_str();
    const char* feed = std::strchr(text, '\n');
    // Without a line feed, the whole entry is the display name and the key is empty.
    if (!feed) {
        displayName = QString::fromUtf8(text);
        key = String();
        return;
    }
    // Example: for "Main\nmain" the feed is at offset 4, giving the display name "Main" and the
    // key "main".
    displayName = QString::fromUtf8(text, feed - text);
    key = String(feed + 1);
}

}  // namespace

ScriptEditorDialog::ScriptEditorDialog(QWidget* parent)
    : QDialog(parent),
      m_selector(new QComboBox(this)),
      m_text(new ScriptTextEdit(this)),
      m_status(new QLabel(this)),
      m_close(new QPushButton("Close", this))
{
    setWindowTitle(kTitle);
    setSizeGripEnabled(true);
    m_selector->setObjectName("scriptSelector");
    m_text->setObjectName("scriptText");
    m_status->setObjectName("scriptStatus");
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setStyleSheet("color: #b00000");
    // Hidden until a fault is found; ShowProblem shows it and hides it again.
    m_status->hide();
    // Enter belongs to the text field: it inserts a line break and never closes the dialog.
    m_close->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_selector);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(560, 420);

    // Switching scripts goes through OnSelectorChanged, which stores the script being left before
    // loading the new one.
    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelectorChanged(index); });
    connect(m_close, &QPushButton::clicked, this, [this] { OnClose(); });
    // Once a fault is shown, the status follows the author's typing, so it goes as soon as the
    // line is mended.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_problemScript.isEmpty() && m_problemScript == m_selector->currentText())
            CheckShownScript(m_problemScript);
    });
}

void ScriptEditorDialog::AddScriptHolder(Pointer<PropertyHolderScript> holder)
{
    m_holders.Add(holder);
}

void ScriptEditorDialog::SetErrorLine(int line, const String& scriptKey)
{
    m_errorLine = line;
    m_errorKey = scriptKey;
}

void ScriptEditorDialog::setVisible(bool visible)
{
    // Only the first show does the setup. Hiding, and any later show, pass straight to QDialog.
    if (!visible || m_opened) {
        QDialog::setVisible(visible);
        return;
    }
    m_opened = true;
    // Filling waits until the first show, so holders and an error line set after construction are
    // taken into account.
    FillSelector();
    QDialog::setVisible(true);
    // The size the dialog opens with is the least it may be made.
    setMinimumSize(size());
    // The author came to write: the text has the keyboard, at the failing line when there is one.
    m_text->setFocus();
    // An error line past the end of the text selects nothing.
    if (m_errorLine > 0) m_text->SelectLine(m_errorLine);
}

void ScriptEditorDialog::FillSelector()
{
    // Blocked so that each insertItem does not run OnSelectorChanged; it runs once, below, for the
    // final choice.
    const QSignalBlocker quiet(m_selector);
    for (int h = 0; h < m_holders.GetSize(); ++h) {
        if (!m_holders[h]) continue;
        const Array<String> entries = m_holders[h]->GetScriptNames();
        for (int e = 0; e < entries.GetSize(); ++e) {
            QString displayName;
            String key;
            SplitScriptEntry(entries[e], displayName, key);
            // When opened for an error, only entries whose key matches the error key, ignoring
            // letter case, are listed.
            if (m_errorLine > 0 && !key.EqualsNoCase(m_errorKey)) continue;
            // Each name goes to the top, so the list reads in reverse order of the holders' own.
            m_selector->insertItem(0, displayName);
        }
    }
    // The first listed entry, or -1 when none is listed; -1 leaves the text empty and disabled.
    m_selector->setCurrentIndex(m_selector->count() ? 0 : -1);
    OnSelectorChanged(m_selector->currentIndex());
}

bool ScriptEditorDialog::FindScript(const QString& displayName, Pointer<PropertyHolderScript>& holder,
                                    String& key) const
{
    for (int h = 0; h < m_holders.GetSize(); ++h) {
        if (!m_holders[h]) continue;
        const Array<String> entries = m_holders[h]->GetScriptNames();
        for (int e = 0; e < entries.GetSize(); ++e) {
            QString name;
            SplitScriptEntry(entries[e], name, key);
            // Names are compared exactly, and the first holder with that name, in the order the
            // holders were added, wins.
            if (name == displayName) {
                holder = m_holders[h];
                return true;
            }
        }
    }
    return false;
}

void ScriptEditorDialog::OnSelectorChanged(int index)
{
    // Only a real switch away from a shown script stores it. m_current is -1 until the first
    // script is shown, so filling the selector stores nothing.
    if (m_current >= 0 && m_current != index && !SaveCurrentScript()) {
        // Too long to store: stay on it, so that the author can shorten it; nothing is lost.
        const QSignalBlocker quiet(m_selector);
        // Blocked so that putting the old index back does not run this method again.
        m_selector->setCurrentIndex(m_current);
        return;
    }
    m_current = index;
    // Clears the mark left by the previous script; the check below sets a new one if needed.
    m_text->MarkLine(0);
    Pointer<PropertyHolderScript> holder;
    String key;
    String script;
    if (index < 0 || !FindScript(m_selector->itemText(index), holder, key)) {
        // Blocked so that clearing the text does not set off the typing check.
        const QSignalBlocker quiet(m_text);
        m_text->clear();
        m_text->setEnabled(false);
        return;
    }
    holder->GetPropertyValue(key, script);
    {
        // Blocked so that loading does not run the typing check against another script's status;
        // the check is made once, below.
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(QString::fromUtf8(script.c_str()));
        m_text->setEnabled(true);
    }
    CheckShownScript(m_selector->itemText(index));
}

bool ScriptEditorDialog::SaveCurrentScript()
{
    // itemText of -1 is empty, and the index test below then returns true with nothing to store.
    const QString displayName = m_selector->itemText(m_current);
    Pointer<PropertyHolderScript> holder;
    String key;
    if (m_current < 0 || !FindScript(displayName, holder, key)) return true;
    const QByteArray text = m_text->toPlainText().toUtf8();
    // The limit is compared in UTF-8 bytes, so the count shown is bytes: a 10-character script
    // containing one "é" counts 11.
    if (text.size() > kMaxStoredStringLength) {
        QMessageBox::warning(this, kTitle,
                             QString("The script \"%1\" has %2 characters; a project stores at most %3.\n\n"
                                     "It has not been saved. Shorten it and try again.")
                                 .arg(displayName)
                                 .arg(text.size())
                                 .arg(kMaxStoredStringLength));
        return false;
    }
    String stored;
    holder->GetPropertyValue(key, stored);
    if (stored == text.constData()) {
        CheckShownScript(displayName);
        return true;  // nothing changed: no edit to record
    }
    // A value the holder refuses is not counted as saved, yet the switch or close still goes
    // ahead.
    if (holder->SetPropertyValue(key, text.constData())) {
        m_saved = true;
        NotifyProjectEdited("Edit Script");
    }
    CheckShownScript(displayName);
    return true;
}

bool ScriptEditorDialog::CheckShownScript(const QString& displayName)
{
    Pointer<ScriptCompiler> compiler = GetSharedInterface<ScriptCompiler>(kScriptCompilerName);
    // With no compiler registered, or no script shown, the text counts as reading well and the
    // status is left as it is.
    if (!compiler || displayName.isEmpty()) return true;
    Array<String> lines;
    // Compile splits the text into the trimmed lines that CheckScript expects.
    compiler->Compile(m_text->toPlainText().toUtf8().constData(), lines);
    const ScriptProblem problem = CheckScript(lines);
    if (problem.line > 0) {
        ShowProblem(displayName, problem);
        return false;
    }
    // A clean check clears the status only when the status spoke of this script.
    if (m_problemScript == displayName) ShowProblem(QString(), problem);
    return true;
}

void ScriptEditorDialog::ShowProblem(const QString& script, const ScriptProblem& problem)
{
    m_problemScript = script;
    // Recorded so that OnClose can tell whether the text has changed since this fault was
    // reported. With an empty script, the line is 0, which clears the mark.
    m_problemText = script.isEmpty() ? QString() : m_text->toPlainText();
    m_text->MarkLine(problem.line);
    m_status->setVisible(!script.isEmpty());
    m_status->setText(
        script.isEmpty()
            ? QString()
            : QString("%1, line %2: %3").arg(script).arg(problem.line).arg(QString::fromUtf8(problem.message.c_str())));
}

void ScriptEditorDialog::OnClose()
{
    // Taken before saving, because the check in SaveCurrentScript replaces m_problemText with the
    // current text.
    const QString shownProblem = m_problemScript == m_selector->currentText() ? m_problemText : QString();
    if (m_current >= 0 && !SaveCurrentScript()) return;
    // The script is stored either way; a fault the author has not seen yet keeps the dialog open
    // once, with the line marked.
    if (!m_problemScript.isEmpty() && m_problemScript == m_selector->currentText() &&
        m_text->toPlainText() != shownProblem)
        return;
    // Trace: when a fault is typed while no status is shown, shownProblem is empty; the save then
    // finds the fault, the texts differ, and the dialog stays open. Pressing Close again with the
    // text unchanged gives equal texts, and the dialog closes. A fault already on show is followed
    // by the typing check, so its text matches and Close closes at once.
    accept();
}

bool RunScriptEditor(QWidget* parent, const Array<Pointer<PropertyHolderScript>>& holders, int errorLine,
                     const String& errorKey)
{
    // exec shows the dialog, which runs the first-show setup in setVisible.
    ScriptEditorDialog dialog(parent ? parent : GetMainWindow());
    for (int i = 0; i < holders.GetSize(); ++i) dialog.AddScriptHolder(holders[i]);
    if (errorLine > 0) dialog.SetErrorLine(errorLine, errorKey);
    dialog.exec();
    return dialog.HasSaved();
}
