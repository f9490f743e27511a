// PRODIST window.
#pragma once

#include <QDialog>

class TFormLeituraProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraProdist(QWidget* parent = nullptr);
    ~TFormLeituraProdist() override;
};

extern TFormLeituraProdist* FormLeituraProdist;
