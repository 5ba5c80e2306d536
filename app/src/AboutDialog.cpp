/*
 * Builds the About box in a grid layout. The window icon fills column 0 across the first two rows,
 * with the version and credit labels beside it in column 1. Below them, spanning both columns, a
 * text browser lists kLibraries as an HTML table whose names link to each library's home page. An
 * OK button that accepts the dialog ends the grid.
 */
#include "AboutDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QTextBrowser>

#include <iterator>

// Each row fills the Library fields in their declared order: name, use, licence, home. The rows
// appear in the dialog in this order.
const AboutDialog::Library AboutDialog::kLibraries[] = {
    {"Qt 6", "the authoring program's windows", "GNU LGPL version 3", "https://www.qt.io/licensing/"},
    {"Mesa (OpenGL, EGL)", "drawing", "MIT", "https://docs.mesa3d.org/license.html"},
    {"GLU", "tessellation and picking", "SGI Free Software License B", "https://gitlab.freedesktop.org/mesa/glu"},
    {"OpenAL Soft", "sound", "GNU LGPL version 2 or later", "https://openal-soft.org/"},
    {"FreeType", "the outlines of 3D text", "FreeType License", "https://freetype.org/license.html"},
    {"Fontconfig", "finding the font of 3D text", "MIT", "https://www.freedesktop.org/wiki/Software/fontconfig/"},
    {"SDL 2", "the viewer's window", "zlib License", "https://www.libsdl.org/license.php"},
    {"libpng", "the viewer's pictures", "PNG Reference Library License version 2", "http://www.libpng.org/pub/png/"},
    {"Open Asset Import Library", "reading models of other formats", "BSD 3-Clause", "https://www.assimp.org/"},
};
// std::size counts the rows at compile time, so a row added above changes the count with no other
// edit.
const int AboutDialog::kLibraryCount = static_cast<int>(std::size(kLibraries));

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Solvane");
    QGridLayout* layout = new QGridLayout(this);
    QLabel* icon = new QLabel(this);
    // The icon is taken from the application's window icon at 32 x 32, so it matches whatever icon
    // the program set.
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    // SOLVANE_VERSION is joined to the literal by the preprocessor, so it has to expand to a
    // string literal.
    layout->addWidget(new QLabel(QStringLiteral("Solvane Version " SOLVANE_VERSION), this), 0, 1);
    QLabel* credits = new QLabel(QString::fromUtf8(kCopyright) +
                                     "\nAn authoring tool for interactive 3D multimedia.\n"
                                     "Built on these libraries, each under its own licence:",
                                 this);
    credits->setTextFormat(Qt::PlainText);
    layout->addWidget(credits, 1, 1);

    QString table = "<table cellpadding=\"3\">";
    for (const Library& library : kLibraries) {
        // The arguments fill %1 with home, %2 with name, %3 with licence and %4 with use, so each
        // row shows the linked name, then the licence, then the use. The values go into the HTML
        // as they are.
        table += QString("<tr><td><a href=\"%1\">%2</a></td><td>%3</td><td>%4</td></tr>")
                     .arg(library.home, library.name, library.licence, library.use);
    }
    table += "</table>";
    auto* libraries = new QTextBrowser(this);
    libraries->setObjectName("Libraries");
    // A click on a link hands the address to the desktop's browser rather than loading it inside
    // this text browser.
    libraries->setOpenExternalLinks(true);
    libraries->setHtml(table);
    libraries->setMinimumSize(560, 200);
    layout->addWidget(libraries, 2, 0, 1, 2);

    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only accepted is connected; the box holds just an OK button, and accept closes the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 3, 0, 1, 2);
}
