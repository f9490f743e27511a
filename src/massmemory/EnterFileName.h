// File-name prompt of the partitioned mass-memory export: proposes the area last read and
// keeps the typed name in NomeArquivo.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The name typed in the prompt; the export then keeps the full path of the file it wrote.
extern QString NomeArquivo;

class TFormEnterFileName : public QDialog {
    Q_OBJECT
public:
    explicit TFormEnterFileName(QWidget* parent = nullptr);
    ~TFormEnterFileName() override;

    QLineEdit* Edit = nullptr;
    QPushButton* Button1 = nullptr;

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* evento) override;
};

extern plataforma::Instancia<TFormEnterFileName> FormEnterFileName;
