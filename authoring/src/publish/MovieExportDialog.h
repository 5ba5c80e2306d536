// MovieExportDialog: what File > Export Movie... asks before it renders: the movie's file and
// type, the frames it covers, its size in pixels and its frame rate.
#pragma once

#include <QDialog>
#include <QString>

#include "TarnExport.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// The answers, and the defaults the dialog opens with.
struct MovieExportChoice {
    QString path;
    int firstFrame = 1;
    int lastFrame = 1;
    int width = 640;
    int height = 480;
    int framesPerSecond = 60;
};

class TARN_EXPORT MovieExportDialog : public QDialog {
  public:
    // The movie types, in the order of the type list; the path's ending follows the type.
    static constexpr const char* kEndings[] = {".mp4", ".webm", ".mkv"};

    MovieExportDialog(const MovieExportChoice& defaults, QWidget* parent);
    MovieExportChoice Choice() const;
    // Refuses an empty file name; a name without the type's ending gets it.
    void accept() override;

  private:
    void Browse();
    // A new type puts its ending on the file name in place of another type's.
    void TypeChosen(int type);
    // A file name typed with the ending of a type chooses that type.
    void PathEdited(const QString& path);

    QLineEdit* m_path = nullptr;
    QComboBox* m_type = nullptr;
    QSpinBox* m_first = nullptr;
    QSpinBox* m_last = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QSpinBox* m_rate = nullptr;
};
