// PRODIST report.
#pragma once

#include <QDialog>

class TFormRelatorioProdist : public QDialog {
    Q_OBJECT
public:
    explicit TFormRelatorioProdist(QWidget* parent = nullptr);
    ~TFormRelatorioProdist() override;
};

extern TFormRelatorioProdist* FormRelatorioProdist;
