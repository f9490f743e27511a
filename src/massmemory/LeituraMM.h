// Mass-memory reading window.
#pragma once

#include <QDialog>

class TFormLerMM : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerMM(QWidget* parent = nullptr);
    ~TFormLerMM() override;
};

extern TFormLerMM* FormLerMM;
