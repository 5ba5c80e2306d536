/*
 * Builds the Export Movie form and keeps the file name and the type list in step: the type's
 * ending goes onto the name, and an ending that is typed or browsed chooses the type. Browse,
 * TypeChosen and PathEdited adjust the name while the dialog is open. accept settles the final
 * name before the dialog closes, and Choice reads the fields as they stand.
 */
#include "MovieExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <QLabel>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace {

// Entry i of each table, index i of the combo box and kEndings[i] all stand for the same type.
constexpr const char* kTypeNames[] = {"MP4 video (H.264, AAC sound)", "WebM video (VP9, Opus sound)",
                                      "Matroska video (H.264, Opus sound)"};
constexpr const char* kTypeFilters[] = {"MP4 video (*.mp4)", "WebM video (*.webm)", "Matroska video (*.mkv)"};
static_assert(std::size(kTypeNames) == std::size(MovieExportDialog::kEndings));

// The type whose ending `path` has, or -1.
int TypeOfPath(const QString& path)
{
    // Returns the first type that matches, ignoring case, so "CLIP.MP4" gives 0.
    for (int type = 0; type < static_cast<int>(std::size(MovieExportDialog::kEndings)); ++type)
        if (path.endsWith(MovieExportDialog::kEndings[type], Qt::CaseInsensitive)) return type;
    return -1;
}

QSpinBox* NumberBox(int minimum, int maximum, int value, const char* name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setObjectName(name);
    return box;
}

}  // namespace

MovieExportDialog::MovieExportDialog(const MovieExportChoice& defaults, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Export Movie");
    m_path = new QLineEdit(defaults.path, this);
    m_path->setObjectName("path");
    m_path->setMinimumWidth(320);
    auto* browse = new QPushButton("&Browse...", this);
    auto* file = new QHBoxLayout;
    file->addWidget(m_path, 1);
    file->addWidget(browse);
    m_type = new QComboBox(this);
    m_type->setObjectName("type");
    for (const char* name : kTypeNames) m_type->addItem(name);
    // A default path with no known ending opens on the first type; the name gets its ending only
    // when the dialog is accepted or a type is chosen.
    m_type->setCurrentIndex(std::max(0, TypeOfPath(defaults.path)));

    m_first = NumberBox(1, INT_MAX, defaults.firstFrame, "first", this);
    m_last = NumberBox(1, INT_MAX, defaults.lastFrame, "last", this);
    auto* range = new QHBoxLayout;
    range->addWidget(m_first, 1);
    range->addWidget(new QLabel("to", this));
    range->addWidget(m_last, 1);
    // The viewer's largest picture side.
    m_width = NumberBox(1, 16384, defaults.width, "width", this);
    m_height = NumberBox(1, 16384, defaults.height, "height", this);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width, 1);
    size->addWidget(new QLabel("by", this));
    size->addWidget(m_height, 1);
    m_rate = NumberBox(1, 240, defaults.framesPerSecond, "rate", this);
    m_rate->setSuffix(" frames a second");

    // A row whose field is a group of controls gets its label made here, so that the label's
    // mnemonic reaches the group's first control.
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    auto* form = new QFormLayout;
    form->addRow(label("&File:", m_path), file);
    form->addRow("&Type:", m_type);
    form->addRow(label("F&rames:", m_first), range);
    form->addRow(label("&Size in pixels:", m_width), size);
    form->addRow("Frame r&ate:", m_rate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("&Export");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &MovieExportDialog::Browse);
    // This fires when the user picks from the list and when Browse calls setCurrentIndex. It does
    // not fire when the index stays the same.
    connect(m_type, &QComboBox::currentIndexChanged, this, &MovieExportDialog::TypeChosen);
    // textEdited comes only from typing, so the setText calls in TypeChosen and accept never come
    // back here.
    connect(m_path, &QLineEdit::textEdited, this, &MovieExportDialog::PathEdited);
    // The range stays a range whichever end moves.
    connect(m_first, &QSpinBox::valueChanged, this, [this](int first) {
        // Example: raising first to 10 while last is 5 sets last to 10; last's handler then finds
        // first not above it and stops.
        if (m_last->value() < first) m_last->setValue(first);
    });
    connect(m_last, &QSpinBox::valueChanged, this, [this](int last) {
        if (m_first->value() > last) m_first->setValue(last);
    });
    // The accepted signal goes through the overridden accept, so the name checks run before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &MovieExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MovieExportDialog::reject);
}

MovieExportChoice MovieExportDialog::Choice() const
{
    MovieExportChoice choice;
    // After accept this is the text accept wrote back, with its ending; the type itself is not
    // returned and shows only in that ending.
    choice.path = m_path->text();
    choice.firstFrame = m_first->value();
    choice.lastFrame = m_last->value();
    choice.width = m_width->value();
    choice.height = m_height->value();
    choice.framesPerSecond = m_rate->value();
    return choice;
}

void MovieExportDialog::accept()
{
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), "Give the movie a file name.");
        m_path->setFocus();
        return;
    }
    const QString ending = kEndings[m_type->currentIndex()];
    // Example: "clip.webm" with MP4 chosen becomes "clip.webm.mp4"; "clip.MP4" with MP4 chosen
    // stays as typed.
    const QString movie = TypeOfPath(path) == m_type->currentIndex() ? path : path + ending;
    // The name is written back before the question, so a refused replace still leaves the longer
    // name in the field.
    m_path->setText(movie);
    // The browse dialog asks before a file is replaced; a name typed here is asked about here.
    if (QFileInfo::exists(movie) &&
        QMessageBox::question(this, windowTitle(), movie + " already exists.\nDo you want to replace it?") !=
            QMessageBox::Yes)
        return;
    QDialog::accept();
}

void MovieExportDialog::Browse()
{
    const int type = m_type->currentIndex();
    QString filter;
    for (const char* name : kTypeFilters) filter += QString(filter.isEmpty() ? "" : ";;") + name;
    QString chosenFilter = kTypeFilters[type];
    // Whether to replace an existing file is asked once, as the name is accepted.
    const QString path = QFileDialog::getSaveFileName(this, "Export Movie", m_path->text(), filter, &chosenFilter,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    m_path->setText(path);
    // A name without a known ending takes the one of the filter chosen with it.
    int chosen = TypeOfPath(path);
    for (int i = 0; chosen < 0 && i < static_cast<int>(std::size(kTypeFilters)); ++i)
        if (chosenFilter == kTypeFilters[i]) chosen = i;
    // setCurrentIndex with the index already shown emits nothing, so the ending is added here; for
    // example, "clip" saved under the MP4 filter with MP4 chosen becomes "clip.mp4".
    if (chosen == type) TypeChosen(type);
    // A different type reaches TypeChosen through currentIndexChanged; when no type is found, the
    // name stays as it was chosen.
    if (chosen >= 0) m_type->setCurrentIndex(chosen);
}

void MovieExportDialog::TypeChosen(int type)
{
    QString path = m_path->text();
    const int old = TypeOfPath(path);
    // Nothing changes when the name already has this type's ending or is empty, so an empty field
    // never gets a bare ending.
    if (old == type || path.isEmpty()) return;
    // Example: "clip.webm" switched to MP4 loses ".webm" and becomes "clip.mp4".
    if (old >= 0) path.chop(static_cast<int>(std::strlen(kEndings[old])));
    m_path->setText(path + kEndings[type]);
}

void MovieExportDialog::PathEdited(const QString& path)
{
    const int type = TypeOfPath(path);
    if (type >= 0 && type != m_type->currentIndex()) {
        // The signal is blocked so that TypeChosen does not rewrite the text while the user is
        // typing.
        const QSignalBlocker quiet(m_type);
        m_type->setCurrentIndex(type);
    }
}
