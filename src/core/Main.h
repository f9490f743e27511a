// The main window.
#pragma once

#include <QMainWindow>

class QLabel;
class QStatusBar;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Both are created in the constructor as children of the window, which deletes them.
    QStatusBar* StatusBar = nullptr;
    QLabel* ImageLogo2 = nullptr;
};

extern TFormMain* FormMain;
