// AboutDialog: the program's name, version, copyright, and the libraries it is built on with their
// licences.
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
  public:
    static constexpr const char* kCopyright = "Copyright \u00a9 2026 the Solvane developers";

    // A library the program or its viewer loads, and the licence it is used under.
    struct Library {
        const char* name;
        const char* use;
        const char* licence;
        const char* home;
    };
    static const Library kLibraries[];
    static const int kLibraryCount;

    explicit AboutDialog(QWidget* parent);
};
