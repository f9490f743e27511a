/*
 * Lets the operator choose the export folder and format, and keeps both in the registry and in the
 * globals the exports share. Each time the window is opened, FormShow loads the stored choice into
 * the controls. Saving checks the folder, creates it if the operator agrees, validates it through
 * DiretorioExportacao, and only then writes the registry and closes as accepted. Cancelling sets
 * ExportacaoCancelada and closes as rejected, without storing anything.
 */
#include "core/SistemaCriptografia.h"

#include "core/Exportacao.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormSistemaCriptografia> FormSistemaCriptografia;

const char* const kChaveCriptografia = "Software\\Ulvar\\XelorreadDOREZ\\Criptografia";

namespace {
// FormShow and btnSalvarClick share these value names; renaming one would leave settings already
// stored under the old name unread.
const QString kValorCriptografar = QStringLiteral("Criptografar");
const QString kValorDiretorio = QStringLiteral("diretorioSalvar");

using plataforma::Controle;
} // namespace

TFormSistemaCriptografia::TFormSistemaCriptografia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSistemaCriptografia"));
    // Only the title bar is asked for, with no system menu or close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Arquivos exportados"));

    // The group has to exist first: it is the parent of both radio buttons, and sharing a parent
    // is what makes them exclude each other.
    Controle(this, RadioGroup1, "RadioGroup1");
    RadioGroup1->setTitle(QStringLiteral("  Formatos para exportação de arquivos do Prodist  "));
    Controle(RadioGroup1, RadioButtonCriptografa, "RadioButtonCriptografa",
             QStringLiteral("Arquivo Criptografado (.zdq)"));
    Controle(RadioGroup1, RadioButtonDescriptografado, "RadioButtonDescriptografado",
             QStringLiteral("Arquivo Descriptografado (txt ou csv)"));
    // Matches the initial EscolhaCriptografar of 1; FormShow sets the buttons again before the
    // operator uses them.
    RadioButtonCriptografa->setChecked(true);
    auto* grupo = new QVBoxLayout(RadioGroup1);
    grupo->addWidget(RadioButtonCriptografa);
    grupo->addWidget(RadioButtonDescriptografado);

    Controle(this, Label1, "Label1",
             QStringLiteral("  Diretório dos arquivos exportados (XMLs salvos automaticamente)  "));
    Controle(this, EditPasta, "EditPasta");
    EditPasta->setMinimumWidth(360);
    Controle(this, Button1, "Button1", QStringLiteral("..."));
    // Push buttons in a dialog are auto-default, so without this Enter in EditPasta could open the
    // folder picker.
    Button1->setAutoDefault(false);
    Controle(this, btnSalvar, "btnSalvar", QStringLiteral("Salvar"));
    Controle(this, btnCancelar, "btnCancelar", QStringLiteral("Cancelar"));

    auto* pasta = new QHBoxLayout;
    pasta->addWidget(EditPasta);
    pasta->addWidget(Button1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(RadioGroup1);
    principal->addWidget(Label1);
    principal->addLayout(pasta);
    principal->addLayout(botoes);
    // Holds the window at its layout's size hint, so it cannot be resized by hand.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

TFormSistemaCriptografia::~TFormSistemaCriptografia() = default;

void TFormSistemaCriptografia::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Loading again then would overwrite what the operator had typed.
    if (!evento->spontaneous())
        FormShow();
}

void TFormSistemaCriptografia::FormShow() {
    // Cleared at each opening, so a cancel from an earlier use does not carry over to this one.
    ExportacaoCancelada = 0;
    plataforma::Registro reg;
    reg.OpenKey(QString::fromLatin1(kChaveCriptografia), true);
    // The presence of the choice stands for both values, since btnSalvarClick writes them
    // together. Without it the edit keeps its text and EscolhaCriptografar its last value, 1 in a
    // new window.
    if (reg.ValueExists(kValorCriptografar)) {
        EditPasta->setText(reg.ReadString(kValorDiretorio));
        EscolhaCriptografar = reg.ReadBool(kValorCriptografar) ? 1 : 0;
    }
    if (EscolhaCriptografar)
        RadioButtonCriptografa->setChecked(true);
    else
        RadioButtonDescriptografado->setChecked(true);
    reg.CloseKey();
}

void TFormSistemaCriptografia::Button1Click() {
    // The picked folder only fills the edit; checking and storing wait for btnSalvarClick.
    EditPasta->setText(plataforma::Dialogos().EscolherPasta(this, QStringLiteral("Procurar pasta"), QString()));
}

void TFormSistemaCriptografia::btnSalvarClick() {
    if (EditPasta->text().isEmpty()) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Endereço vazio, por favor, escolha um diretório"),
                             plataforma::Icone::Nenhum);
        return;
    }
    const QString pasta = EditPasta->text();
    // A folder typed that does not exist yet is offered to be created, not refused as unwritable.
    if (!QFileInfo(pasta).isDir()) {
        if (plataforma::Mensagem(this, QStringLiteral("Atenção"),
                                 QStringLiteral("A pasta \"%1\" não existe.\n\nDeseja criá-la?").arg(pasta),
                                 plataforma::Icone::Pergunta,
                                 plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
            return;
        // mkpath also creates missing parent folders, so a path with several new levels needs a
        // single question.
        if (!QDir().mkpath(pasta)) {
            plataforma::Mensagem(this, QStringLiteral("Aviso"),
                                 QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta),
                                 plataforma::Icone::Erro);
            return;
        }
    }
    // The validation takes no argument, so the candidate must be in the global before the call.
    // The previous folder is put back on refusal, which keeps a rejected one from staying in use
    // by the exports.
    const QString anterior = DiretorioExportacao;
    DiretorioExportacao = pasta;
    if (!ValidarDiretorioExportacao()) {
        DiretorioExportacao = anterior;
        return;
    }
    const bool criptografar = RadioButtonCriptografa->isChecked();
    // Both keys: the windows that read the maker's key must see the same folder and choice.
    for (const QString& chave : {QString::fromLatin1(kChaveCriptografia), kChaveFabricante}) {
        plataforma::Registro reg;
        reg.OpenKey(chave, true);
        reg.WriteInteger(kValorCriptografar, criptografar ? 1 : 0);
        // The global is written rather than the local text, so both keys hold the folder as it
        // stands after validation.
        reg.WriteString(kValorDiretorio, DiretorioExportacao);
        reg.CloseKey();
    }
    // EscolhaCriptografar is not touched here; the next FormShow refreshes it from the registry.
    CriptografarExportacao = criptografar ? 1 : 0;
    accept();
}

void TFormSistemaCriptografia::btnCancelarClick() {
    // The text in the edit is what counts, not the stored folder. While it is empty the window
    // stays open, for Esc as well, because reject() leads here.
    if (EditPasta->text().isEmpty()) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"),
                             QStringLiteral("Endereço vazio, por favor, escolha um diretório e salve"),
                             plataforma::Icone::Nenhum);
        return;
    }
    ExportacaoCancelada = 1;
    // The base class must be named: reject() is overridden to call this handler, so a plain call
    // would recurse without end.
    QDialog::reject();
}

void TFormSistemaCriptografia::reject() { btnCancelarClick(); }

#include "moc_SistemaCriptografia.cpp"
