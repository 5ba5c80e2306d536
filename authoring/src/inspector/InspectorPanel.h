// InspectorPanel: the dockable panel beside the views that shows what is selected and takes typed
// values for it — the selected instances at the player's frame, the time line's selected key frame
// at its own frame, or else the cast list's selected member. It follows the
// selection and the frame through the document windows' refresh; while the project plays it only
// shows, every few frames. Every finished entry is one edit.
#pragma once

#include <QDockWidget>

#include <functional>
#include <vector>

#include "CastMember.h"
#include "Instance.h"
#include "KeyFrame.h"
#include "windows/MDIChildWnd.h"

class QFormLayout;
class QLabel;
class EasingEditor;

// Where the main window's settings remember whether the panel is open.
inline constexpr const char* kInspectorOpenKey = "InspectorOpen";

class TARN_EXPORT InspectorPanel : public QDockWidget, public virtual MDIChildWnd {
    TARN_CLASS(InspectorPanel)
  public:
    static constexpr const char* kTitle = "Inspector";
    // While playing, the panel shows at most every this many frames.
    static constexpr int kPlayingFrameStep = 4;

    explicit InspectorPanel(QWidget* parent = nullptr);
    ~InspectorPanel() override;

    // MDIChildWnd: the refresh after every edit and frame change brings the panel up to date.
    QWidget* GetFrameWindow() override { return this; }
    void Refresh() override;

    // The instances the panel shows when an instance is what is selected, the primary one first;
    // by default the time line's selection.
    using InstanceSource = std::function<std::vector<Pointer<Instance>>()>;
    void SetInstanceSource(InstanceSource source);

    // What the panel shows now.
    const std::vector<Pointer<Instance>>& GetInstances() const { return m_instances; }
    KeyFrame* GetKeyFrame() const { return m_keyFrame; }
    CastMember* GetCastMember() const { return m_member; }
    // The reason the last entry was refused, empty after a good one.
    QString GetProblem() const;
    EasingEditor* GetEasingEditor() const { return m_easing; }

  protected:
    // The close box: the panel stays closed in the next session too.
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Subject { kNothing, kInstances, kKeyFrame, kMember };

    // Reads the selection; true when what the panel shows changed.
    bool FollowSelection();
    void Rebuild();
    void ShowValues();
    void BuildInstanceRows();
    void BuildKeyFrameRows();
    void BuildMemberRows();
    void AddValueRows(HasProperties* target);
    void AddNumberRow(const char* title, const char* const* names, int count, double step, double low, double high);
    void AddColourRow(const char* const* names);
    void AddOpacityRow(const char* name);
    void AddSwitchRow(const char* title, const char* name);
    void AddTextRow(const char* title, const char* name);
    void AddScriptsButton(Instance* instance);

    // The value `name` shown for the panel's subject, kMixedValue where instances differ.
    bool ShownText(const char* name, QString& text) const;
    bool ShownTexts(const char* const* names, int count, QString* texts) const;
    // Stores for the subject; `finished` makes it an edit named `step`.
    void StoreNumber(const char* name, double value, bool finished, const char* step);
    void StoreNumbers(const char* const* names, const double* values, int count, const char* step);
    void StoreText(const char* name, const QString& text, const char* step);
    void StoreEasing(const EasingCurve& curve);
    void Stored(bool finished, const char* step);
    void ShowProblem(const QString& problem);
    int CurrentFrame() const;
    bool IsPlaying() const;

    InstanceSource m_source;
    Subject m_subject = Subject::kNothing;
    std::vector<Pointer<Instance>> m_instances;
    Pointer<KeyFrame> m_keyFrame;
    Pointer<CastMember> m_member;

    QWidget* m_body = nullptr;
    QFormLayout* m_form = nullptr;
    QLabel* m_problem = nullptr;
    EasingEditor* m_easing = nullptr;
    // What each row does to show the values again, and the widgets that take input.
    std::vector<std::function<void()>> m_showers;
    std::vector<QWidget*> m_editors;
    int m_shownFrame = 0;
    bool m_readOnly = false;
};
