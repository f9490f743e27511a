// Reset of all devices.
#pragma once

#include <QDialog>

class TFormZerarTodos : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarTodos(QWidget* parent = nullptr);
    ~TFormZerarTodos() override;
};

extern TFormZerarTodos* FormZerarTodos;
