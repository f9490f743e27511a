/*
 * Builds the main window: a centred logo label above a status bar, both children that Qt deletes
 * with the window.
 */
#include "core/Main.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>

TFormMain* FormMain = nullptr;

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Xelorread TCP/IP v1.99 "));
    ImageLogo2 = new QLabel(this);
    ImageLogo2->setObjectName(QStringLiteral("ImageLogo2"));
    ImageLogo2->setAlignment(Qt::AlignCenter);
    // The path is relative to the working directory; when the image cannot be loaded the label
    // stays empty.
    QPixmap logo(QDir::current().filePath(QStringLiteral("res/ulvar1.bmp")));
    if (!logo.isNull())
        ImageLogo2->setPixmap(logo);
    setCentralWidget(ImageLogo2);
    StatusBar = new QStatusBar(this);
    setStatusBar(StatusBar);
    resize(640, 480);
}

TFormMain::~TFormMain() = default;

#include "moc_Main.cpp"
