// AboutDialog: the program's name, version, copyright and credits.
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
  public:
    static constexpr const char* kCopyright = "Copyright \u00a9 2026 the Solvane developers";

    explicit AboutDialog(QWidget* parent);
};
