/*
 * Shows and edits the values of what the authoring tool has selected: the time line's selected
 * instances at the player's frame, its selected key frame at its own frame, or the cast list's
 * selected member. Refresh calls FollowSelection to read the selection and calls Rebuild when the
 * subject changed. It then makes the editors read-only while the player runs and runs every row's
 * shower to fill in values. Each editor calls back into StoreNumbers, StoreText or StoreEasing,
 * which write under a SceneGuard and report finished entries through Stored as one named edit. The
 * Add*Row builders fill m_showers and m_editors together, and Rebuild empties both.
 */
#include "InspectorPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "AtelierSettings.h"
#include "CastListWindow.h"
#include "InspectorFields.h"
#include "InspectorValues.h"
#include "Player.h"
#include "PropertyHolderScript.h"
#include "PropertyText.h"
#include "SceneLock.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "editors/EasingEditor.h"
#include "editors/ScriptEditorDialog.h"
#include "help/HelpPage.h"
#include "project/ProjectEdits.h"
#include "timeline/TimeLineFrame.h"
#include "timeline/TimeLineSelection.h"
#include "timeline/TimeLineWindow.h"

TARN_REGISTER_CLASS(InspectorPanel, MDIChildWnd, InspectorPanel);

namespace {

// Infinite low and high, passed to SetRange for the rows whose values have no limit.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Picks which Add*Row builder AddValueRows calls for a row.
enum class FieldKind { kNumbers, kColour, kOpacity, kSwitch, kText };

// The values the panel offers, in the order it shows them; a row appears when what is shown holds
// its first value.
struct FieldSpec {
    const char* title;
    FieldKind kind;
    // Only the first `count` entries are filled; for three-value rows AddNumberRow labels them by
    // index with kAxes.
    const char* names[3];
    int count;
    double step;  // per arrow press and per pixel of label drag
    // With `high`, the range given to each box; the text, colour and switch rows carry zeros
    // because their builders take no range.
    double low;
    double high;
};

// The row order on screen follows this table. AddNumberRow's showers keep pointers into it, which
// is possible because it is static.
const FieldSpec kFields[] = {
    {"Name", FieldKind::kText, {"InstanceName"}, 1, 0, 0, 0},
    {"Text", FieldKind::kText, {"Text"}, 1, 0, 0, 0},
    {"Position", FieldKind::kNumbers, {"TranslateX", "TranslateY", "TranslateZ"}, 3, 0.05, -kUnbounded, kUnbounded},
    {"Rotation", FieldKind::kNumbers, {"RotationX", "RotationY", "RotationZ"}, 3, 1.0, -kUnbounded, kUnbounded},
    {"Scale", FieldKind::kNumbers, {"ScaleX", "ScaleY", "ScaleZ"}, 3, 0.01, -kUnbounded, kUnbounded},
    {"Colour", FieldKind::kColour, {"Red", "Green", "Blue"}, 3, 0, 0, 0},
    {"Opacity", FieldKind::kOpacity, {"Alpha"}, 1, 0.01, 0.0, 1.0},
    {"Loop", FieldKind::kSwitch, {"SoundLoop"}, 1, 0, 0, 0},
};

// Per-box labels for rows of three values, matched to `names` by index.
constexpr const char* kAxes[3] = {"X", "Y", "Z"};

QString TextOf(const String& text)
{
    // String and QString cross as UTF-8 in both directions.
    return QString::fromUtf8(text.c_str());
}

String StringOf(const QString& text)
{
    return String(text.toUtf8().constData());
}

double RealOf(const QString& text)
{
    return ParseReal(text.toUtf8().constData());
}

QColor ColourOf(const double rgb[3])
{
    // Each channel is clamped to 0..1 before setRgbF, so a stored red of 1.4 shows as full red.
    QColor colour;
    colour.setRgbF(static_cast<float>(std::clamp(rgb[0], 0.0, 1.0)), static_cast<float>(std::clamp(rgb[1], 0.0, 1.0)),
                   static_cast<float>(std::clamp(rgb[2], 0.0, 1.0)));
    return colour;
}

bool SameCurve(const EasingCurve& a, const EasingCurve& b)
{
    // Compares every field, so StoreEasing can skip a curve the key frame already holds and make
    // no edit for it.
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The track that holds `instance`, or 0.
int TrackOf(TimeLine* timeLine, Instance* instance)
{
    // Scans tracks 1 through kLastRow, asking each only for instances over this instance's own
    // frame span. The first track that returns this very object wins.
    for (int track = 1; track <= TimeLineFrame::kLastRow; ++track) {
        Array<Pointer<Instance>>& instances =
            timeLine->GetInstances(track, instance->GetFrameStart(), instance->GetFrameStop());
        for (int i = 0; i < instances.GetSize(); ++i) {
            // Identity compare: an equal but distinct instance does not match.
            if (instances[i].Get() == instance) return track;
        }
    }
    return 0;
}

bool InCastList(CastMember* member)
{
    // Membership is by pointer identity, so after a project is replaced the old member is no
    // longer found.
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    if (!castList || !member) return false;
    Array<Pointer<CastMember>>& members = castList->GetCastMembers();
    for (int i = 0; i < members.GetSize(); ++i) {
        if (members[i].Get() == member) return true;
    }
    return false;
}

}  // namespace

InspectorPanel::InspectorPanel(QWidget* parent) : QDockWidget(kTitle, parent)
{
    // Qt owns the panel; a count that never reaches zero keeps the refresh's counted reference
    // from deleting it.
    AddRef();
    // A dock widget needs an object name for the main window to save and restore its place.
    setObjectName("InspectorPanel");
    SetHelpPage(this, "views.html");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumWidth(300);
    // The default instance source, which SetInstanceSource replaces; it gives nothing when the
    // time line has no selected instance.
    m_source = [] {
        const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        const Pointer<Instance> primary = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
        if (!primary) return std::vector<Pointer<Instance>>{};
        // The time line's selection, the primary first: the rows are those of the primary.
        std::vector<Pointer<Instance>> instances = TimeLineSelection::Instances();
        // Example: selection {A, B, P, C} with primary P rotates to {P, A, B, C}. A primary that
        // is missing from the selection is inserted in front, so the result always starts with it.
        const auto at = std::find(instances.begin(), instances.end(), primary);
        if (at == instances.end())
            instances.insert(instances.begin(), primary);
        else
            std::rotate(instances.begin(), at, at + 1);
        return instances;
    };
    // m_subject still holds kNothing here, so the panel starts with the hint label until the first
    // Refresh.
    Rebuild();
    // Registered last, once the widget is complete, so that the document windows' refresh reaches
    // Refresh.
    RegisterMDIChildWindow(this);
}

InspectorPanel::~InspectorPanel()
{
    // After this, refreshes no longer reach the panel.
    UnregisterMDIChildWindow(this);
}

void InspectorPanel::SetInstanceSource(InstanceSource source)
{
    // Refreshes at once, so a visible panel shows the new source's instances; a hidden one waits
    // for its next Refresh.
    m_source = std::move(source);
    Refresh();
}

void InspectorPanel::closeEvent(QCloseEvent* event)
{
    // Records the panel as closed under kInspectorOpenKey before the dock widget handles the
    // close.
    QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kInspectorOpenKey, false);
    QDockWidget::closeEvent(event);
}

QString InspectorPanel::GetProblem() const
{
    return m_problem ? m_problem->text() : QString();
}

int InspectorPanel::CurrentFrame() const
{
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    // Frame 1 when no player is shared.
    return player ? player->GetCurrentFrame() : 1;
}

bool InspectorPanel::IsPlaying() const
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    // False when no player timer is shared.
    return timer && timer->IsRunning();
}

void InspectorPanel::Refresh()
{
    // A closed panel catches up when it is opened again.
    if (!isVisible()) return;
    // FollowSelection runs on every visible refresh, so the stored subject stays current even when
    // the throttle below skips the showing.
    const bool changed = FollowSelection();
    const bool playing = IsPlaying();
    const int frame = CurrentFrame();
    // While playing, a few frames go by between two showings; whatever the selection does.
    if (!changed && playing && m_readOnly && frame >= m_shownFrame && frame - m_shownFrame < kPlayingFrameStep) return;
    if (changed) Rebuild();
    // Spin boxes and line edits keep showing their text but take no input; every other editor is
    // disabled.
    if (playing != m_readOnly) {
        m_readOnly = playing;
        for (QWidget* editor : m_editors) {
            if (auto* box = qobject_cast<QAbstractSpinBox*>(editor))
                box->setReadOnly(playing);
            else if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->setReadOnly(playing);
            else
                editor->setEnabled(!playing);
        }
    }
    // Remembered for the playing throttle above.
    m_shownFrame = frame;
    ShowValues();
}

bool InspectorPanel::FollowSelection()
{
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Instance> primary = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
    const Pointer<TimeLineWindow> timeLineWindow = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName);
    Pointer<KeyFrame> keyFrame = timeLineWindow ? timeLineWindow->GetSelectedKeyFrame() : Pointer<KeyFrame>();
    // A key frame selected in the time line window counts only while it belongs to the time line's
    // primary instance; otherwise it is dropped.
    if (keyFrame && (!primary || keyFrame->GetInstance() != primary.Get())) keyFrame = nullptr;
    const Pointer<CastListWindow> castListWindow = GetSharedInterface<CastListWindow>(kCastListWindowName);
    Pointer<CastMember> member = castListWindow ? castListWindow->GetSelectedCastMember() : Pointer<CastMember>();
    // A member taken out of the cast list, or a project replaced, is selected no more.
    if (member && !InCastList(member)) member = nullptr;

    // The time line's selection first: pressing a member in the cast list clears it.
    Subject subject = keyFrame  ? Subject::kKeyFrame
                      : primary ? Subject::kInstances
                      : member  ? Subject::kMember
                                : Subject::kNothing;
    // The source is asked only when instances are the subject. When it gives none, the subject
    // falls back to the cast member, or to nothing.
    std::vector<Pointer<Instance>> instances =
        subject == Subject::kInstances ? m_source() : std::vector<Pointer<Instance>>{};
    if (subject == Subject::kInstances && instances.empty()) subject = member ? Subject::kMember : Subject::kNothing;
    const Pointer<KeyFrame> shownKeyFrame = subject == Subject::kKeyFrame ? keyFrame : Pointer<KeyFrame>();
    const Pointer<CastMember> shownMember = subject == Subject::kMember ? member : Pointer<CastMember>();
    // Any difference in the subject, in the instance list or its order, in the key frame or in the
    // member makes Refresh rebuild the rows.
    const bool changed =
        subject != m_subject || instances != m_instances || shownKeyFrame != m_keyFrame || shownMember != m_member;
    m_subject = subject;
    m_instances = std::move(instances);
    m_keyFrame = shownKeyFrame;
    m_member = shownMember;
    return changed;
}

void InspectorPanel::Rebuild()
{
    // The old fields report nothing more: what they would store belongs to what was shown before.
    for (QWidget* editor : m_editors) {
        // Handlers are cleared and signals blocked rather than the widgets deleted at once,
        // because the old body is only deleted later.
        if (auto* box = dynamic_cast<NumberBox*>(editor)) {
            box->SetEnteredHandler(nullptr);
            box->SetRefusedHandler(nullptr);
        } else if (auto* field = dynamic_cast<TextField*>(editor)) {
            field->SetEnteredHandler(nullptr);
        } else if (auto* easing = dynamic_cast<EasingEditor*>(editor)) {
            easing->SetChangeHandler(nullptr);
        }
        editor->blockSignals(true);
    }
    // The showers capture the old widgets, so they are dropped with them.
    m_showers.clear();
    m_editors.clear();
    m_easing = nullptr;
    // A fresh scroll area and body on every rebuild. The Build*Rows functions fill m_form,
    // m_showers and m_editors, and may set m_easing.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    auto* layout = new QVBoxLayout(m_body);
    m_form = new QFormLayout;
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(m_form);
    switch (m_subject) {
        case Subject::kInstances:
            BuildInstanceRows();
            break;
        case Subject::kKeyFrame:
            BuildKeyFrameRows();
            break;
        case Subject::kMember:
            BuildMemberRows();
            break;
        case Subject::kNothing: {
            auto* nothing = new QLabel("Select an instance, a key frame or a cast member to see its values here.");
            nothing->setWordWrap(true);
            nothing->setEnabled(false);
            layout->addWidget(nothing);
            break;
        }
    }
    // The easing editor sits below the form, outside it.
    if (m_easing) layout->addWidget(m_easing);
    // The problem label is made anew each time, so a refusal shown earlier disappears on rebuild.
    m_problem = new QLabel;
    m_problem->setObjectName("inspectorProblem");
    m_problem->setWordWrap(true);
    QPalette red = m_problem->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_problem->setPalette(red);
    layout->addWidget(m_problem);
    layout->addStretch(1);
    scroll->setWidget(m_body);
    // The old body goes with its scroll area, later: this may run from one of its fields.
    if (QWidget* old = widget()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    setWidget(scroll);
    // Rebuilt while playing, the new fields start read-only.
    m_readOnly = false;
}

// Runs the rows' showers in the order the rows were added.
void InspectorPanel::ShowValues()
{
    for (const std::function<void()>& show : m_showers) show();
}

bool InspectorPanel::ShownTexts(const char* const* names, int count, QString* texts) const
{
    // For instances, the values shared across m_instances at the player's frame. For a key frame,
    // each name comes from KeyFrameValue; one name it cannot give makes the whole call false, with
    // the earlier texts already written.
    if (m_subject != Subject::kKeyFrame) return SharedInstanceValues(m_instances, names, count, CurrentFrame(), texts);
    for (int i = 0; i < count; ++i) {
        String value;
        if (!KeyFrameValue(m_keyFrame, names[i], value)) return false;
        texts[i] = TextOf(value);
    }
    return true;
}

bool InspectorPanel::ShownText(const char* name, QString& text) const
{
    return ShownTexts(&name, 1, &text);
}

void InspectorPanel::BuildInstanceRows()
{
    // m_instances is never empty here: FollowSelection picks kInstances only when the source gave
    // at least one instance.
    Instance* primary = m_instances.front();
    const int count = static_cast<int>(m_instances.size());
    auto* member = new QLabel;
    m_form->addRow("Member :", member);
    // A single instance gets track and frame-span rows, which its shower fills at each showing.
    // Several instances share one member row that shows their common member or kMixedValue.
    if (count == 1) {
        auto* track = new QLabel;
        auto* frames = new QLabel;
        m_form->addRow("Track :", track);
        m_form->addRow("Frames :", frames);
        m_showers.push_back([this, member, track, frames] {
            Instance* shown = m_instances.front();
            const Pointer<CastMember> cast = shown->GetCastMember();
            member->setText(cast ? TextOf(cast->GetShortName()) : QString());
            const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
            const int number = timeLine ? TrackOf(timeLine, shown) : 0;
            track->setText(number > 0 ? QString::number(number) : QString());
            // Example: an instance over frames 20 to 29 shows "20 to 29".
            frames->setText(QString("%1 to %2").arg(shown->GetFrameStart()).arg(shown->GetFrameStop()));
        });
    } else {
        m_showers.push_back([this, member] {
            const Pointer<CastMember> first = m_instances.front()->GetCastMember();
            bool same = true;
            // Members are compared by pointer, so the row shows the name only when every instance
            // has the very same member.
            for (const Pointer<Instance>& each : m_instances) same = same && each->GetCastMember() == first;
            member->setText(!same ? kMixedValue : first ? TextOf(first->GetShortName()) : QString());
        });
        m_form->addRow("Selected :", new QLabel(QString("%1 instances").arg(count)));
    }
    AddValueRows(primary);
    bool animated = false;
    // The note appears when key frames accumulate into the primary's TranslateX or RotationX; once
    // one answers true, the other is not asked.
    for (const char* name : {"TranslateX", "RotationX"}) animated = animated || KeyFramesAddTo(primary, name);
    if (animated) {
        auto* note = new QLabel(
            "Key frames add to this instance's position and rotation: a value typed here moves "
            "its whole animation. Other values typed here are its values before its first key "
            "frame.");
        note->setObjectName("inspectorNote");
        note->setWordWrap(true);
        m_form->addRow(note);
    }
    // Scripts are offered only when a single instance is selected.
    if (count == 1) AddScriptsButton(primary);
}

void InspectorPanel::BuildKeyFrameRows()
{
    Instance* instance = m_keyFrame->GetInstance();
    String name;
    if (instance) instance->GetPropertyValue("InstanceName", name);
    // Example: an instance starting at frame 20 with the key frame at its own frame 5 shows frame
    // 24. The sum is taken in long long, so two large ints cannot overflow it.
    const long long frame = instance ? static_cast<long long>(instance->GetFrameStart()) + m_keyFrame->GetFrameNo() - 1
                                     : m_keyFrame->GetFrameNo();
    m_form->addRow("Key frame :", new QLabel(QString("\"%1\" at frame %2").arg(TextOf(name)).arg(frame)));
    AddValueRows(m_keyFrame);
    // Kept in m_easing so Rebuild places it below the form and StoreEasing can set it back after a
    // refusal.
    m_easing = new EasingEditor;
    m_easing->SetChangeHandler([this](const EasingCurve& curve) { StoreEasing(curve); });
    m_editors.push_back(m_easing);
    m_showers.push_back([this] { m_easing->SetCurve(m_keyFrame->GetEasing()); });
}

void InspectorPanel::BuildMemberRows()
{
    // Member rows are labels only, with no editor or shower: their text is read once, when the
    // rows are built.
    auto* name = new QLabel(TextOf(m_member->GetShortName()));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_form->addRow("Member :", name);
    auto* file = new QLabel(TextOf(m_member->GetFilePath()));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file->setWordWrap(true);
    m_form->addRow("File :", file);
}

void InspectorPanel::AddValueRows(HasProperties* target)
{
    // Every 3D instance can carry a sound; the loop is offered where one does.
    String sound;
    // The Loop row needs both a SoundLoop value and a Sound that is not empty.
    const bool sounds = target->GetPropertyValue("Sound", sound) && !sound.IsEmpty();
    for (const FieldSpec& field : kFields) {
        // A row is left out when no plain holder answers its first name; the row's other names are
        // later read from the holder that answers the first.
        if (!PlainOwnerOf(target, field.names[0])) continue;
        if (field.kind == FieldKind::kSwitch && !sounds) continue;
        switch (field.kind) {
            case FieldKind::kNumbers:
                AddNumberRow(field.title, field.names, field.count, field.step, field.low, field.high);
                break;
            case FieldKind::kColour:
                AddColourRow(field.names);
                break;
            case FieldKind::kOpacity:
                AddOpacityRow(field.names[0]);
                break;
            case FieldKind::kSwitch:
                AddSwitchRow(field.title, field.names[0]);
                break;
            case FieldKind::kText:
                // A key frame holds no text.
                if (m_subject != Subject::kKeyFrame) AddTextRow(field.title, field.names[0]);
                break;
        }
    }
}

void InspectorPanel::AddNumberRow(const char* title, const char* const* names, int count, double step, double low,
                                  double high)
{
    auto* row = new QWidget;
    auto* boxes = new QHBoxLayout(row);
    boxes->setContentsMargins(0, 0, 0, 0);
    // For example "Set Position"; it names the edit a finished entry makes.
    const QByteArray stepName = QString("Set %1").arg(title).toUtf8();
    std::vector<NumberBox*> rowBoxes;
    for (int i = 0; i < count; ++i) {
        auto* box = new NumberBox(step, row);
        box->setObjectName(names[i]);
        box->SetRange(low, high);
        const char* name = names[i];
        // The step's name lives as long as the handler.
        box->SetEnteredHandler([this, name, stepName](double value, bool finished) {
            StoreNumber(name, value, finished, stepName.constData());
        });
        box->SetRefusedHandler([this](const QString& reason) { ShowProblem(reason); });
        // Rows of three values get an axis label per box. A one-value row puts a NumberLabel tied
        // to its box in the form's label column instead.
        if (count > 1) boxes->addWidget(new NumberLabel(kAxes[i], box, row));
        boxes->addWidget(box, 1);
        m_editors.push_back(box);
        rowBoxes.push_back(box);
        if (count == 1) m_form->addRow(new NumberLabel(QString("%1 :").arg(title), box), row);
    }
    if (count > 1) m_form->addRow(QString("%1 :").arg(title), row);
    // The row's values are read together: they come from one holder.
    m_showers.push_back([this, rowBoxes, names, count] {
        QString texts[3];
        // When any value of the row cannot be read, the boxes keep what they showed.
        if (!ShownTexts(names, count, texts)) return;
        for (int i = 0; i < count; ++i) rowBoxes[i]->ShowValue(texts[i]);
    });
}

void InspectorPanel::AddColourRow(const char* const* names)
{
    auto* swatch = new QPushButton;
    swatch->setObjectName("Colour");
    swatch->setToolTip("Choose the colour");
    swatch->setMinimumHeight(22);
    m_form->addRow("Colour :", swatch);
    m_editors.push_back(swatch);
    // Gives the swatch and the dialog their starting colour. The fallback is per channel: reds of
    // 0.2 and 0.8 take the primary's 0.2, while a green the instances share keeps the shared
    // value.
    auto current = [this, names](double rgb[3]) {
        QString texts[3];
        const bool shown = ShownTexts(names, 3, texts);
        for (int i = 0; i < 3; ++i) {
            // Where instances differ, the first one's colour is offered.
            if (shown && texts[i] == kMixedValue && !m_instances.empty()) {
                String own;
                InstanceValueAt(m_instances.front(), names[i], CurrentFrame(), own);
                texts[i] = TextOf(own);
            }
            rgb[i] = RealOf(texts[i]);
        }
    };
    m_showers.push_back([swatch, current] {
        double rgb[3];
        current(rgb);
        // The swatch shows the colour as its background, by the colour's name.
        swatch->setStyleSheet(QString("background-color: %1").arg(ColourOf(rgb).name()));
    });
    connect(swatch, &QPushButton::clicked, this, [this, names, current] {
        double rgb[3];
        current(rgb);
        // A cancelled dialog returns an invalid colour and nothing is stored.
        const QColor chosen = QColorDialog::getColor(ColourOf(rgb), this, "Colour");
        if (!chosen.isValid()) return;
        const double values[3] = {chosen.redF(), chosen.greenF(), chosen.blueF()};
        // All three channels are stored together, on every shown instance or the key frame, as one
        // "Set Colour" edit.
        StoreNumbers(names, values, 3, "Set Colour");
    });
}

void InspectorPanel::AddOpacityRow(const char* name)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName("OpacitySlider");
    // The slider works in hundredths: an opacity of 0.37 sits at 37.
    slider->setRange(0, 100);
    auto* box = new NumberBox(0.01, row);
    box->setObjectName(name);
    box->SetRange(0.0, 1.0);
    layout->addWidget(slider, 1);
    layout->addWidget(box);
    m_form->addRow(new NumberLabel("Opacity :", box), row);
    m_editors.push_back(slider);
    m_editors.push_back(box);
    box->SetEnteredHandler(
        [this, name](double value, bool finished) { StoreNumber(name, value, finished, "Set Opacity"); });
    box->SetRefusedHandler([this](const QString& reason) { ShowProblem(reason); });
    // Set while a shower moves the slider, so that its valueChanged does not store the shown value
    // back. The shared_ptr lets both lambdas hold the same flag.
    auto showing = std::make_shared<bool>(false);
    m_showers.push_back([this, box, slider, name, showing] {
        QString text;
        if (!ShownText(name, text)) return;
        box->ShowValue(text);
        // While the user holds the slider, only the box is updated and the handle stays where it
        // is held.
        if (slider->isSliderDown()) return;
        *showing = true;
        // Mixed opacities put the slider at 0, while the box shows kMixedValue.
        slider->setValue(text == kMixedValue ? 0 : static_cast<int>(std::lround(RealOf(text) * 100.0)));
        *showing = false;
    });
    connect(slider, &QSlider::valueChanged, this, [this, slider, name, showing](int value) {
        // Moves made while the handle is held are stored unfinished. Changes made without holding
        // it, such as keys or clicks on the groove, are finished edits.
        if (!*showing) StoreNumber(name, value / 100.0, !slider->isSliderDown(), "Set Opacity");
    });
    // Release stores the last value once more as finished, making the one edit for the whole drag.
    connect(slider, &QSlider::sliderReleased, this,
            [this, slider, name] { StoreNumber(name, slider->value() / 100.0, true, "Set Opacity"); });
}

void InspectorPanel::AddSwitchRow(const char* title, const char* name)
{
    auto* box = new QCheckBox;
    box->setObjectName(name);
    m_form->addRow(QString("%1 :").arg(title), box);
    m_editors.push_back(box);
    m_showers.push_back([this, box, name] {
        QString text;
        if (!ShownText(name, text)) return;
        // Setting the state here emits nothing, and the clicked connection below answers only to
        // the user.
        const QSignalBlocker quiet(box);
        // The box is tristate only while the instances differ; a click clears that, so the box
        // returns to plain on and off.
        box->setTristate(text == kMixedValue);
        // Matches "y" in any case; any other text shows unchecked.
        box->setCheckState(text == kMixedValue                           ? Qt::PartiallyChecked
                           : text.compare("y", Qt::CaseInsensitive) == 0 ? Qt::Checked
                                                                         : Qt::Unchecked);
    });
    const QByteArray step = QString("Set %1").arg(title).toUtf8();
    connect(box, &QCheckBox::clicked, this, [this, box, name, step] {
        box->setTristate(false);
        // Stores "y" or "n".
        StoreText(name, box->isChecked() ? "y" : "n", step.constData());
    });
}

void InspectorPanel::AddTextRow(const char* title, const char* name)
{
    auto* field = new TextField;
    field->setObjectName(name);
    m_form->addRow(QString("%1 :").arg(title), field);
    m_editors.push_back(field);
    m_showers.push_back([this, field, name] {
        QString text;
        // The field keeps its text when the value cannot be read.
        if (ShownText(name, text)) field->ShowText(text);
    });
    const QByteArray step = QString("Set %1").arg(title).toUtf8();
    field->SetEnteredHandler([this, name, step](const QString& text) { StoreText(name, text, step.constData()); });
}

void InspectorPanel::AddScriptsButton(Instance* instance)
{
    Array<Pointer<PropertyHolderScript>> scripts;
    Array<Pointer<PropertyHolder>>& holders = instance->GetPropertyHolders();
    for (int i = 0; i < holders.GetSize(); ++i) {
        // Collects the holders that expose PropertyHolderScript, skipping null ones; with none, no
        // button is added.
        if (auto* holder = holders[i] ? InterfaceOf<PropertyHolderScript>(holders[i]) : nullptr) scripts.Add(holder);
    }
    if (scripts.GetSize() == 0) return;
    auto* button = new QPushButton("Scripts\u2026");
    button->setObjectName("Scripts");
    m_form->addRow(button);
    m_editors.push_back(button);
    // The list is captured when the rows are built, so the dialog works on the holders found then.
    connect(button, &QPushButton::clicked, this, [this, scripts] { RunScriptEditor(this, scripts); });
}

void InspectorPanel::StoreNumber(const char* name, double value, bool finished, const char* step)
{
    // A finished number passes its step name on; an unfinished one passes null.
    StoreNumbers(&name, &value, 1, finished ? step : nullptr);
}

void InspectorPanel::StoreNumbers(const char* const* names, const double* values, int count, const char* step)
{
    // Nothing is stored while the panel is read-only, that is, while playing.
    if (m_readOnly) return;
    bool stored = false;
    {
        // The picking thread draws the scene these values move.
        SceneGuard scene;
        const int frame = CurrentFrame();
        for (int i = 0; i < count; ++i) {
            if (m_subject == Subject::kKeyFrame) {
                // The call comes before `|| stored`, so every name is tried even after an earlier
                // one succeeded.
                stored = StoreKeyFrameNumber(m_keyFrame, names[i], values[i]) || stored;
            } else {
                for (const Pointer<Instance>& instance : m_instances)
                    stored = StoreInstanceNumber(instance, names[i], values[i], frame) || stored;
            }
        }
        // Each changed instance is told of the current frame again, still inside the guard.
        if (stored) {
            if (m_subject == Subject::kKeyFrame) {
                if (Instance* owner = m_keyFrame->GetInstance()) owner->PlayerFrameChange(frame, frame);
            } else {
                for (const Pointer<Instance>& instance : m_instances) instance->PlayerFrameChange(frame, frame);
            }
        }
    }
    // With a step, Stored makes one named edit. Without one, only the registered windows are
    // refreshed, so a change shows while it is still being made.
    Stored(stored && step, step);
    if (stored && !step) UpdateAllMDIChildWindows();
}

void InspectorPanel::StoreText(const char* name, const QString& text, const char* step)
{
    // Text is stored only on instances; for a key frame or a member nothing happens.
    if (m_readOnly || m_subject != Subject::kInstances) return;
    bool stored = false;
    {
        SceneGuard scene;
        for (const Pointer<Instance>& instance : m_instances) {
            // Each instance gets the text through its own plain holder; instances without one are
            // passed over.
            if (PropertyHolder* owner = PlainOwnerOf(instance, name))
                stored = owner->SetPropertyValue(name, StringOf(text)) || stored;
        }
    }
    Stored(stored, step);
}

void InspectorPanel::StoreEasing(const EasingCurve& curve)
{
    // An unchanged curve stores nothing and makes no edit.
    if (m_readOnly || m_subject != Subject::kKeyFrame || SameCurve(m_keyFrame->GetEasing(), curve)) return;
    bool stored = false;
    {
        SceneGuard scene;
        // The free function StoreEasing, not this method.
        stored = ::StoreEasing(m_keyFrame, curve);
        const int frame = CurrentFrame();
        if (Instance* owner = stored ? m_keyFrame->GetInstance() : nullptr) owner->PlayerFrameChange(frame, frame);
    }
    if (!stored) {
        ShowProblem("The key frame refused this easing");
        // Puts the editor back on the curve the key frame still holds.
        m_easing->SetCurve(m_keyFrame->GetEasing());
        return;
    }
    Stored(true, "Key Frame Easing");
}

void InspectorPanel::Stored(bool finished, const char* step)
{
    // Unfinished stores make no edit and leave any problem shown.
    if (!finished) return;
    // A good entry clears the last refusal.
    ShowProblem(QString());
    // Only the records of the instances shown (or of the key frame's instance) changed.
    std::vector<Instance*> changed;
    if (m_subject == Subject::kKeyFrame) {
        if (Instance* owner = m_keyFrame->GetInstance()) changed.push_back(owner);
    } else {
        for (const Pointer<Instance>& instance : m_instances) changed.push_back(instance.Get());
    }
    // A key frame without an instance leaves the list empty; the edit is then reported for the
    // project as a whole.
    if (changed.empty())
        NotifyProjectEdited(step);
    else
        NotifyInstancesEdited(step, changed);
}

void InspectorPanel::ShowProblem(const QString& problem)
{
    if (m_problem) m_problem->setText(problem);
}
