#include "core/SelecioneDisp.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

plataforma::Instancia<TFormSelecioneDisp> FormSelecioneDisp;

TFormSelecioneDisp::TFormSelecioneDisp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelecioneDisp"));
    setWindowTitle(QStringLiteral("Selecionar Dispositivo"));
    // Fixed border, no border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // It chooses the current device: its choice is itself a selection.
    JanelaSegueDispositivo(this);

    auto* vertical = new QVBoxLayout(this);
    DBGridSelecionar = new QTableView(this);
    DBGridSelecionar->setObjectName(QStringLiteral("DBGridSelecionar"));
    DBGridSelecionar->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridSelecionar->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridSelecionar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridSelecionar->verticalHeader()->hide();
    DBGridSelecionar->horizontalHeader()->setStretchLastSection(true);
    vertical->addWidget(DBGridSelecionar, 1);

    auto* botoes = new QHBoxLayout();
    const auto Botao = [this, botoes](QPushButton*& b, const char* nome, const QString& legenda) {
        b = new QPushButton(legenda, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Enter belongs to the form (next control), not to a default button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    };
    Botao(BitBtnSelecionar, "BitBtnSelecionar", QStringLiteral("&Selecionar"));
    Botao(BitBtnCancelar, "BitBtnCancelar", QStringLiteral("&Cancelar"));
    Botao(BitBtnAjuda, "BitBtnAjuda", QStringLiteral("&Ajuda"));
    vertical->addLayout(botoes);
    resize(420, 300);

    // The choice asks the device its unit id: wait for a request in progress to finish.
    QPointer<TFormSelecioneDisp> eu(this);
    connect(BitBtnSelecionar, &QPushButton::clicked, this, [eu] {
        ExecutarQuandoLivre([eu] {
            if (eu)
                eu->BitBtnSelecionarClick();
        }, eu->BitBtnSelecionar);
    });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormSelecioneDisp::BitBtnCancelarClick);
    connect(BitBtnAjuda, &QPushButton::clicked, this, [this] {
        plataforma::AvisarAjudaIndisponivel(this);
    });

    // Creation: the select button's caption.
    BitBtnSelecionar->setText(QStringLiteral("Selecionar"));
}

TFormSelecioneDisp::~TFormSelecioneDisp() = default;

void TFormSelecioneDisp::LigarGrade() {
    plataforma::TTabela* t = DataModule1 ? DataModule1->Tablemedidor : nullptr;
    if (!t || (modelo_ && tabela_ == t))
        return;
    tabela_ = t;
    delete modelo_;
    modelo_ = new plataforma::ModeloTabela(t,
                                           {{cadastro::NomeColuna(cadastro::Coluna::IPClient), QStringLiteral("Endereço IP")},
                                            {cadastro::NomeColuna(cadastro::Coluna::Descricao), QStringLiteral(" Descrição")},
                                            {cadastro::NomeColuna(cadastro::Coluna::NSerie), QStringLiteral("Nº de Série")}},
                                           this);
    DBGridSelecionar->setModel(modelo_);
    // The row the operator picks becomes the register's current row, and the grid follows the
    // register's cursor.
    connect(DBGridSelecionar->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo_,
            [this](const QModelIndex& atual) {
                if (!sincronizando_ && atual.isValid() && modelo_)
                    modelo_->IrParaLinha(atual.row());
            });
    connect(t, &plataforma::TTabela::linhaAtualAlterada, modelo_, [this](int linha) {
        sincronizando_ = true;
        if (linha >= 0 && linha < modelo_->rowCount())
            DBGridSelecionar->selectRow(linha);
        else
            DBGridSelecionar->clearSelection();
        sincronizando_ = false;
    });
}

void TFormSelecioneDisp::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    FormShow();
}

void TFormSelecioneDisp::FormShow() {
    LigarGrade();
    if (plataforma::TTabela* t = Medidor()) {
        if (!AbrirNoDispositivoAtual || !cadastro::LocalizarSerie(t, NSerieAtual))
            t->First();
        sincronizando_ = true;
        if (!t->IsEmpty())
            DBGridSelecionar->selectRow(t->RecNo() - 1);
        sincronizando_ = false;
    }
}

void TFormSelecioneDisp::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFormSelecioneDisp::BitBtnSelecionarClick() {
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty()) {
        // Nothing to choose: the caller sees a cancelled selection.
        BitBtnCancelarClick();
        return;
    }
    if (SelecionarAoEscolher) {
        // The chosen device is selected as a click on its row in the main window selects it:
        // the socket goes to its address and its unit id is confirmed there, so that nothing
        // the command reads or writes next reaches the device connected before. A device that
        // cannot be reached is not chosen: the current device stays, and the selection's
        // warning said why.
        Escolhido = principal::SelecionarLinhaAtual();
    } else {
        // The command works on the chosen row itself: the register's cursor stays on it.
        Escolhido = true;
    }
    // Closing by reject() would cancel the choice just made.
    QDialog::done(Escolhido ? QDialog::Accepted : QDialog::Rejected);
}

void TFormSelecioneDisp::BitBtnCancelarClick() { reject(); }

void TFormSelecioneDisp::reject() {
    Escolhido = false;
    // Back on the current device's row.
    principal::VoltarALinhaDoAtual();
    principal::FocarGrade();
    QDialog::reject();
}

void AvisarNenhumMedidor(QWidget* pai) {
    plataforma::Bip();
    plataforma::Mensagem(pai, QStringLiteral("Atenção"), QStringLiteral("Nenhum medidor cadastrado no sistema!"),
                         plataforma::Icone::Aviso);
}

namespace {

bool Escolher(const QString& legenda, bool selecionar) {
    if (!FormSelecioneDisp)
        return false;
    if (!legenda.isEmpty())
        FormSelecioneDisp->setWindowTitle(legenda);
    FormSelecioneDisp->SelecionarAoEscolher = selecionar;
    FormSelecioneDisp->Escolhido = false;
    // The dialog walks the register's cursor, which the main window's grid shows too.
    const principal::CaminhadaNoCadastro escolha;
    plataforma::MostrarModal(FormSelecioneDisp);
    return FormSelecioneDisp->Escolhido;
}

} // namespace

bool EscolherLinha(const QString& legenda) { return Escolher(legenda, false); }

bool SelecionarDispositivo(const QString& legenda) { return Escolher(legenda, true); }

#include "moc_SelecioneDisp.cpp"
