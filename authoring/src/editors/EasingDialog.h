// EasingDialog: the small dialog of the time line's "Bézier…" item, the easing editor with OK and
// Cancel.
#pragma once

#include <QDialog>

#include "EasingEditor.h"

class TARN_EXPORT EasingDialog : public QDialog {
  public:
    EasingDialog(QWidget* parent, const EasingCurve& curve);
    EasingEditor* GetEditor() const { return m_editor; }

  private:
    EasingEditor* m_editor;
};
