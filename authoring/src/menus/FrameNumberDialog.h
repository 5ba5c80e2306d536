// The dialog in which the author names a frame: the frame a new frame script goes to, or the
// frame to go to. OK is enabled only while the text, trimmed, reads as a frame number of at
// least 1.
#pragma once

#include <QDialog>

#include "TarnExport.h"

class QLineEdit;
class QPushButton;

class TARN_EXPORT FrameNumberDialog : public QDialog {
  public:
    // By default the question of Insert > Frame Script.
    explicit FrameNumberDialog(QWidget* parent, const QString& title = "Insert Frame Script",
                               const QString& question = "Please enter the frame number for the script.");

    // The number the text reads as now; OK is enabled while it is at least 1.
    int GetFrameNumber() const { return m_frameNumber; }
    QLineEdit* GetEdit() const { return m_edit; }
    QPushButton* GetOkButton() const { return m_ok; }

    // The text trimmed of white space at both ends, then its leading digits after an optional
    // sign, as the C library's atoi reads them; 0 when there are none and when the number does
    // not fit in 32 bits.
    static int ReadFrameNumber(const QString& text);

  private:
    void TextChanged(const QString& text);

    QLineEdit* m_edit;
    QPushButton* m_ok;
    int m_frameNumber = 0;
};
