/*
 * Asks for the export's file name. Each time the dialog opens, the field is filled from
 * NomeArquivoArea; the save button copies the text to NomeArquivo and accepts the dialog. Leaving
 * it any other way keeps NomeArquivo as it was, so a caller has to look at the dialog's result.
 */
#include "massmemory/EnterFileName.h"

#include "massmemory/LerMMParticionada.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

plataforma::Instancia<TFormEnterFileName> FormEnterFileName;
QString NomeArquivo;

namespace {
plataforma::RegistroReset reset([] { NomeArquivo.clear(); });
} // namespace

TFormEnterFileName::TFormEnterFileName(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEnterFileName"));
    setWindowTitle(QStringLiteral("Digite o nome do Arquivo"));
    plataforma::Controle(this, Edit, "Edit");
    Edit->setMinimumWidth(320);
    plataforma::Controle(this, Button1, "Button1", QStringLiteral("Salvar"));
    Button1->setDefault(true);
    auto* linha = new QHBoxLayout(this);
    linha->addWidget(Edit, 1);
    linha->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TFormEnterFileName::~TFormEnterFileName() = default;

void TFormEnterFileName::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show, such as a restore from minimised, must not put the proposed name over
    // what was typed.
    if (!evento->spontaneous())
        FormShow();
}

void TFormEnterFileName::FormShow() { Edit->setText(NomeArquivoArea); }

void TFormEnterFileName::Button1Click() {
    if (Edit->text().isEmpty()) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"),
                             QStringLiteral("Nome vazio, por favor, digite um nome e clique em salvar"),
                             plataforma::Icone::Nenhum);
        // The dialog stays open for another try, and NomeArquivo is not touched.
        return;
    }
    NomeArquivo = Edit->text();
    accept();
}

#include "moc_EnterFileName.cpp"
