// New commands of the communication module.
#pragma once

#include <QDialog>

class TFormDravikSocNovos_CMD : public QDialog {
    Q_OBJECT
public:
    explicit TFormDravikSocNovos_CMD(QWidget* parent = nullptr);
    ~TFormDravikSocNovos_CMD() override;
};

extern TFormDravikSocNovos_CMD* FormDravikSocNovos_CMD;
