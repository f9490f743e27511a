// Period reset of all devices.
#pragma once

#include <QDialog>

class TFormZerarTodosP1P2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarTodosP1P2(QWidget* parent = nullptr);
    ~TFormZerarTodosP1P2() override;
};

extern TFormZerarTodosP1P2* FormZerarTodosP1P2;
