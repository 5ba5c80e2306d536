// ScriptEditorDialog: shows and edits the scripts of script holders, one at a time, chosen by
// display name in a selector. A script is stored when the author turns to another one or presses
// Close; leaving with Escape or the close box drops what was typed into the script on show. Opened
// for a play-time error, it lists only the failing script and selects the failing line.
//
// A script is checked as it is saved: a line that cannot run is named in a status line and marked
// in the text, so the author learns of it before playing.
#pragma once

#include <QDialog>

#include "PropertyHolderScript.h"
#include "ScriptCheck.h"
#include "TarnArray.h"

class QComboBox;
class QLabel;
class QPushButton;
class ScriptTextEdit;

class TARN_EXPORT ScriptEditorDialog : public QDialog {
  public:
    explicit ScriptEditorDialog(QWidget* parent = nullptr);

    // Before the dialog is shown.
    void AddScriptHolder(Pointer<PropertyHolderScript> holder);
    // Opens on the script whose key is `scriptKey` (letter case ignored), at line `line`.
    void SetErrorLine(int line, const String& scriptKey);

    void setVisible(bool visible) override;

    // Whether a script was stored while the dialog was open.
    bool HasSaved() const { return m_saved; }

  private:
    void FillSelector();
    void OnSelectorChanged(int index);
    void OnClose();
    // Stores the text of the current script in its holder; false when it was too long to store.
    bool SaveCurrentScript();
    // The holder and key of the script listed as `displayName`; false when none has it.
    bool FindScript(const QString& displayName, Pointer<PropertyHolderScript>& holder, String& key) const;
    // Checks the text shown, which is the script `displayName`, and reports what the check found;
    // true when it reads well.
    bool CheckShownScript(const QString& displayName);
    void ShowProblem(const QString& script, const ScriptProblem& problem);

    Array<Pointer<PropertyHolderScript>> m_holders;
    int m_errorLine = 0;
    String m_errorKey;
    int m_current = -1;
    bool m_opened = false;
    bool m_saved = false;

    QComboBox* m_selector;
    ScriptTextEdit* m_text;
    QLabel* m_status;
    QPushButton* m_close;
    QString m_problemScript;  // the script the status line speaks of, or empty
    QString m_problemText;    // the text it was found in, so Close with it unchanged just closes
};

// Builds the dialog for `holders` (and the error line, when not 0), runs it modally over `parent`
// (null: the main window), and returns when it is closed: true when a script was stored.
TARN_EXPORT bool RunScriptEditor(QWidget* parent, const Array<Pointer<PropertyHolderScript>>& holders,
                                 int errorLine = 0, const String& errorKey = String());
