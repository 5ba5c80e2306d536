/*
 * Sets up the easing dialog: the editor starts from `curve` and takes the space above the buttons,
 * and OK and Cancel end the dialog with accept or reject. The caller reads the curve chosen from
 * GetEditor.
 */
#include "EasingDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

EasingDialog::EasingDialog(QWidget* parent, const EasingCurve& curve)
    : QDialog(parent), m_editor(new EasingEditor(this))
{
    setWindowTitle("Key Frame Easing");
    m_editor->SetCurve(curve);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Enter in the dialog means OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
