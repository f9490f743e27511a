// About window: the program's name, version, icon and the edition's logo.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

class TFormSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFormSobre(QWidget* parent = nullptr);
    ~TFormSobre() override;

    // Handler.
    void FormCreate();

    QLabel* ImageLogo = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LabelVersao = nullptr;
    QLabel* LabelVisite = nullptr;    // heading of the web-page link
    QLabel* LabelSite = nullptr;      // the web-page link
    QLabel* LabelSuporte = nullptr;   // heading of the support e-mail link
    QLabel* LabelEmail = nullptr;     // the support e-mail link
    QFrame* Bevel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

extern plataforma::Instancia<TFormSobre> FormSobre;

// Caption "Xelorread TCP/IP v1.99 <texto>" for any window (`texto` cut at 40 characters).
void MostrarVersao(QWidget* janela, const QString& texto);
QString TituloVersao(const QString& texto);

// "Xelorread TCP/IP Versão 1.99": the program text of the text files' and reports' headers.
QString TextoProgramaVersao();
