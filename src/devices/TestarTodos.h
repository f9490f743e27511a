// Communication test of the registered devices.
#pragma once

#include <QDialog>

class TFormTestarTodos : public QDialog {
    Q_OBJECT
public:
    explicit TFormTestarTodos(QWidget* parent = nullptr);
    ~TFormTestarTodos() override;
};

extern TFormTestarTodos* FormTestarTodos;
