#include "devices/Alterarip.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormAlterarIP> FormAlterarIP;

namespace {
const QString kAviso = QStringLiteral("Aviso");
} // namespace

TFormAlterarIP::TFormAlterarIP(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormAlterarIP"));
    setWindowTitle(QStringLiteral("Alterar IP Cadastrado"));
    // Single border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Controle(this, Label5, "Label5", QStringLiteral("Endereço IP:"));
    Controle(this, LabelNSerie, "LabelNSerie", QStringLiteral("Nº de Série:"));
    Controle(this, LabelDescricao, "LabelDescricao", QStringLiteral("Descrição:"));
    Controle(this, EditIP, "EditIP");
    EditIP->setMaxLength(15);
    EditIP->setToolTip(QStringLiteral("Endereço IP no cadastro do dispositivo."));
    Controle(this, EditNSerie, "EditNSerie");
    EditNSerie->setEnabled(false);
    Controle(this, EditDescricao, "EditDescricao");
    EditDescricao->setEnabled(false);
    EditDescricao->setMinimumWidth(220);
    Controle(this, BitBtnAlteraIP, "BitBtnAlteraIP", QStringLiteral("Atualiza Cadastro"));
    BitBtnAlteraIP->setToolTip(QStringLiteral("Atualiza o cadastro do endereço IP do dispositivo"));
    BitBtnAlteraIP->setAutoDefault(false);

    auto* campos = new QGridLayout;
    campos->addWidget(LabelNSerie, 0, 0);
    campos->addWidget(EditNSerie, 0, 1);
    campos->addWidget(LabelDescricao, 1, 0);
    campos->addWidget(EditDescricao, 1, 1);
    campos->addWidget(Label5, 2, 0);
    campos->addWidget(EditIP, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtnAlteraIP);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnAlteraIP, &QPushButton::clicked, this, [this] { BitBtnAlteraIPClick(); });
}

TFormAlterarIP::~TFormAlterarIP() = default;

void TFormAlterarIP::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFormAlterarIP::FormShow() {
    // The caller made the chosen device's row the register's current row.
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
    EditNSerie->setText(QStringLiteral("%1").arg(linha.NSerie, 7, 10, QLatin1Char('0')));
    plataforma::TextoDoInicio(EditDescricao, linha.Descricao);
    EditIP->setText(linha.IPClient);
    EditIP->setFocus();
    // It rewrites the register: not offered to the read-only login.
    BitBtnAlteraIP->setEnabled(!AcessoRestrito);
}

void TFormAlterarIP::BitBtnAlteraIPClick() {
    // It rewrites the register: not at the read-only level.
    plataforma::TTabela* t = Medidor();
    if (AcessoRestrito || !t)
        return;
    const QString ip = EditIP->text();
    // An address another row (or this one) holds already would make two rows answer for it.
    if (cadastro::LocalizarIP(t, ip)) {
        plataforma::Mensagem(this, kAviso, QStringLiteral("IP já cadastrado, informe um novo endereço IP e tente novamente!"),
                             plataforma::Icone::Aviso);
        return;
    }
    // Only a dotted-quad address is stored: anything else would be looked up or tried as a
    // name whenever the device is connected.
    if (!EnderecoIPValido(ip)) {
        plataforma::Mensagem(this, QStringLiteral("Atenção"), QStringLiteral("Endereço IP inválido!"),
                             plataforma::Icone::Erro);
        EditIP->setFocus();
        return;
    }
    const int nserie = EditNSerie->text().toInt();
    if (!cadastro::LocalizarSerie(t, nserie))
        return;
    plataforma::CursorEspera(true);
    cadastro::AlteracaoMedidor a;
    a.IPClient = ip;
    const bool gravado = cadastro::Gravar(this, t, a, cadastro::CursorApos::LinhaGravada);
    if (gravado) {
        cadastro::Reabrir(t, nserie);
        cadastro::LocalizarIP(t, ip);
    }
    plataforma::CursorEspera(false);
    if (!gravado)
        return;
    // The current device's own row: the device is now known under its new address.
    if (nserie == DispositivoAtual().NSerie)
        AtualizarAtual([&ip](Dispositivo& d) { d.IP = ip; });
    plataforma::Bip();
    plataforma::Mensagem(this, kAviso, QStringLiteral("IP alterado!"), plataforma::Icone::Aviso);
    EstadoLeitura = kLeituraSair;
    accept();
}

#include "moc_Alterarip.cpp"
