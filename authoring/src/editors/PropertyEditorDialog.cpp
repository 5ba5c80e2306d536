#include "PropertyEditorDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Instance.h"
#include "KeyFrame.h"
#include "SceneLock.h"
#include "ScriptEditorDialog.h"
#include "project/EditHistory.h"
#include "project/ProjectEdits.h"

PropertyEditorDialog::PropertyEditorDialog(QWidget* parent)
    : QDialog(parent),
      m_list(new QListWidget(this)),
      m_value(new QLineEdit(this)),
      m_scripts(new QPushButton("Scripts", this)),
      m_close(new QPushButton("Close", this))
{
    setWindowTitle("Property Editor Dialog");
    m_list->setObjectName("propertyList");
    m_value->setObjectName("propertyValue");
    m_list->setSortingEnabled(true);
    m_close->setDefault(true);
    m_scripts->hide();

    auto* listLabel = new QLabel("List of properties :", this);
    listLabel->setBuddy(m_list);
    auto* valueLabel = new QLabel("Value :", this);
    valueLabel->setBuddy(m_value);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_scripts);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(valueLabel);
    layout->addWidget(m_value);
    layout->addLayout(buttons);
    resize(320, 360);

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString& text) { OnValueEdited(text); });
    connect(m_scripts, &QPushButton::clicked, this, [this] { OnScripts(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    OnSelectionChanged();
}

int PropertyEditorDialog::SetTarget(Pointer<HasProperties> target)
{
    m_target = target;
    m_scriptHolders = Array<Pointer<PropertyHolderScript>>();
    m_list->clear();
    bool hasNames = false;
    if (target) {
        Array<Pointer<PropertyHolder>>& holders = target->GetPropertyHolders();
        for (int i = 0; i < holders.GetSize(); ++i) {
            PropertyHolder* holder = holders[i];
            // The accumulated holders show the animation's current values, which are worked out
            // from the key frames and not typed.
            if (!holder || GetHolderType(holder) == "Accum") continue;
            const Array<String> names = holder->GetPropertyNames();
            for (int n = 0; n < names.GetSize(); ++n) m_list->addItem(QString::fromUtf8(names[n].c_str()));
            hasNames = hasNames || names.GetSize() > 0;
            if (auto* scripts = InterfaceOf<PropertyHolderScript>(holder)) m_scriptHolders.Add(scripts);
        }
    }
    m_scripts->setVisible(m_scriptHolders.GetSize() > 0);
    OnSelectionChanged();
    if (!hasNames && m_scriptHolders.GetSize() > 0) OnScripts();
    return hasNames ? kHasProperties : kNothingToShow;
}

void PropertyEditorDialog::OnSelectionChanged()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // What is typed for this property from now on is one edit, undone as a whole.
    m_series = EditHistory::NewSeries();
    String value;
    if (selected.isEmpty() || !m_target) {
        m_value->clear();
        m_value->setEnabled(false);
        return;
    }
    m_target->GetPropertyValue(selected.first()->text().toUtf8().constData(), value);
    m_value->setEnabled(true);
    m_value->setText(QString::fromUtf8(value.c_str()));
}

void PropertyEditorDialog::OnValueEdited(const QString& text)
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty() || !m_target) return;
    bool stored = false;
    {
        // The picking thread draws the scene this value may change.
        SceneGuard scene;
        stored = m_target->SetPropertyValue(selected.first()->text().toUtf8().constData(),
                                            text.trimmed().toUtf8().constData());
    }
    // A value the target refuses is left as it was, without a word.
    if (!stored) return;
    m_changed = true;
    // A value of an instance or of one of its key frames changes that instance alone.
    Instance* instance = InterfaceOf<Instance>(m_target.Get());
    if (KeyFrame* keyFrame = InterfaceOf<KeyFrame>(m_target.Get())) instance = keyFrame->GetInstance();
    if (instance)
        NotifyInstancesEdited("Property Value", {instance}, m_series);
    else
        NotifyProjectEdited("Property Value", m_series);
}

void PropertyEditorDialog::OnScripts()
{
    // Over this dialog once it is shown; before that (a target with scripts only), over the window.
    if (RunScriptEditor(isVisible() ? this : nullptr, m_scriptHolders)) m_changed = true;
}
