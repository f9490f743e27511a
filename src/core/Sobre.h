// About window.
#pragma once

#include <QDialog>

class TFormSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFormSobre(QWidget* parent = nullptr);
    ~TFormSobre() override;
};

extern TFormSobre* FormSobre;
