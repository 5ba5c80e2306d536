/*
 * Builds a dialog holding a question, one line edit and OK and Cancel buttons. On every change it
 * reads the edit's text into a frame number, which decides whether OK is enabled.
 */
#include "FrameNumberDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

FrameNumberDialog::FrameNumberDialog(QWidget* parent, const QString& title, const QString& question)
    : QDialog(parent), m_edit(new QLineEdit)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(question));
    auto* form = new QFormLayout;
    form->addRow("Frame Number :", m_edit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    // Starts disabled because the empty text reads as 0, and textChanged fires only on a change.
    m_ok->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &FrameNumberDialog::TextChanged);
}

int FrameNumberDialog::ReadFrameNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    // For example " -12x" trims to "-12x", takes the sign, reads 12 and returns -12, which leaves
    // OK disabled; "+" or "abc" reads no digits and gives 0.
    const bool negative = i < trimmed.size() && trimmed[i] == '-';
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+')) ++i;
    long long value = 0;
    for (; i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9'; ++i) {
        value = value * 10 + (trimmed[i].unicode() - '0');
        // A number this long is no frame; the C library would not say what it reads as either.
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

void FrameNumberDialog::TextChanged(const QString& text)
{
    m_frameNumber = ReadFrameNumber(text);
    m_ok->setEnabled(m_frameNumber >= 1);
}
