#include "AboutDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About");
    QGridLayout* layout = new QGridLayout(this);
    QLabel* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("Solvane Version " SOLVANE_VERSION), this), 0, 1);
    QLabel* credits = new QLabel(QString::fromUtf8(kCopyright) +
                                     "\nAn authoring tool for interactive 3D multimedia.\n"
                                     "Built with Qt, Mesa OpenGL, OpenAL Soft and FreeType.",
                                 this);
    credits->setTextFormat(Qt::PlainText);
    layout->addWidget(credits, 1, 1);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 2, 0, 1, 2);
}
