// TRP minima and maxima window.
#pragma once

#include <QDialog>

class TFormMinimosMaximosTRP : public QDialog {
    Q_OBJECT
public:
    explicit TFormMinimosMaximosTRP(QWidget* parent = nullptr);
    ~TFormMinimosMaximosTRP() override;
};

extern TFormMinimosMaximosTRP* FormMinimosMaximosTRP;
