// PropertyEditorDialog: shows the properties of an instance or a key frame by name and stores a
// value as it is typed (there is no undo and nothing to confirm; Close just closes). Its Scripts
// button opens the script editor on the target's script holders.
#pragma once

#include <QDialog>

#include "HasProperties.h"
#include "PropertyHolderScript.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TARN_EXPORT PropertyEditorDialog : public QDialog {
  public:
    // The results of SetTarget.
    static constexpr int kHasProperties = 1;  // show the dialog
    static constexpr int kNothingToShow = 2;  // do not

    explicit PropertyEditorDialog(QWidget* parent = nullptr);

    // Takes the target and looks at its holders, leaving out the accumulated ones ("Type" reads
    // "Accum"). A target whose holders offer no property but hold scripts gets the script editor
    // at once, from here. Returns kHasProperties when some holder offers a property name.
    int SetTarget(Pointer<HasProperties> target);
    // Whether a value or a script was stored while the dialog (or its script editor) was open.
    bool HasChanged() const { return m_changed; }

  private:
    void OnSelectionChanged();
    void OnValueEdited(const QString& text);
    void OnScripts();

    Pointer<HasProperties> m_target;
    Array<Pointer<PropertyHolderScript>> m_scriptHolders;
    bool m_changed = false;
    // The series of edits the value typed now belongs to: one per property chosen.
    uint64_t m_series = 0;

    QListWidget* m_list;
    QLineEdit* m_value;
    QPushButton* m_scripts;
    QPushButton* m_close;
};
