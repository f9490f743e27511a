// Live flicker window.
#pragma once

#include <QDialog>

class TForm_Flicker : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Flicker(QWidget* parent = nullptr);
    ~TForm_Flicker() override;
};

extern TForm_Flicker* Form_Flicker;
