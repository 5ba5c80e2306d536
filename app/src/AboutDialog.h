// AboutDialog: the program's name, version and credits.
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent);
};
