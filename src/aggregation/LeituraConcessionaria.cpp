#include "aggregation/LeituraConcessionaria.h"

#include "aggregation/LeituraAgregacao.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/StatusAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

plataforma::Instancia<TFormLeituraConcessionaria> FormLeituraConcessionaria;
uint8_t ConcessionariaAtiva = 0;
QString PrefixoConcessionaria;

namespace {
plataforma::RegistroReset reset([] {
    ConcessionariaAtiva = 0;
    PrefixoConcessionaria.clear();
});
} // namespace

TFormLeituraConcessionaria::TFormLeituraConcessionaria(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormLeituraConcessionaria"));
    setWindowTitle(QStringLiteral("Leitura Concessionária"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(479, 143);

    CriarGrupoSemanas(this, 8, 4, GroupBoxSemanas, CheckBoxSemana, CheckBoxAllSemanas);

    Controle(this, LerFinalizadas, "LerFinalizadas", QStringLiteral("Ler 1008 Leituras"))
        ->setGeometry(216, 12, 120, 25);
    LerFinalizadas->setToolTip(QStringLiteral("Exportar leituras do(s) período(s) finalizado(s)"));
    Controle(this, ButtonPararLeitura, "ButtonPararLeitura", QStringLiteral("Parar Leitura"))
        ->setGeometry(344, 12, 120, 25);
    ButtonPararLeitura->setEnabled(false);
    Controle(this, CheckBoxExpurgados, "CheckBoxExpurgados",
             QStringLiteral("Incluir na leitura os períodos de 10min expurgados"))
        ->setGeometry(205, 52, 274, 40);
    // The caption is longer than the room beside the weeks box.
    QFont menor = CheckBoxExpurgados->font();
    menor.setPointSizeF(menor.pointSizeF() * 0.75);
    CheckBoxExpurgados->setFont(menor);

    CriarBarraStatusAgregacao(this, StatusBar_MM);
    StatusBar_MM->setGeometry(0, height() - StatusBar_MM->height(), width(), StatusBar_MM->height());

    // The reading is a download: it waits until every other command has returned.
    connect(LerFinalizadas, &QPushButton::clicked, this,
            [this] { ExecutarComando(ChamadaDaJanela(this, &TFormLeituraConcessionaria::LerFinalizadasClick), LerFinalizadas); });
    connect(ButtonPararLeitura, &QPushButton::clicked, this, [this] { ButtonPararLeituraClick(); });
    connect(CheckBoxAllSemanas, &QCheckBox::clicked, this, [this] { CheckBoxAllSemanasClick(); });
    FormCreate();
}

TFormLeituraConcessionaria::~TFormLeituraConcessionaria() = default;

void TFormLeituraConcessionaria::FormCreate() {
    StatusBar_MM->SetGaugeProgresso(0);
    StatusBar_MM->SetPainelGaugeDesenhado(true);
    StatusBar_MM->SetGaugeVisivel(true);
}

void TFormLeituraConcessionaria::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFormLeituraConcessionaria::FormShow() {
    StatusBar_MM->SetGaugeProgresso(0);
    ConcessionariaAtiva = 1;
    // The aggregation window's poll keeps this window's week boxes up to date.
    if (TForm_Ler_MM* agregacao = Form_Ler_MM)
        agregacao->RetomarPoll();
    for (QCheckBox* c : CheckBoxSemana) c->setChecked(false);
    CheckBoxAllSemanas->setChecked(false);
    PreencheTitulosConcessionaria();
    if (ModeloAtual != 161)
        return;
    bool semanas = false;
    switch (VersaoAtual) {
    case 50: case 51: semanas = true; break;
    case 39: case 40: case 48: break;   // no weeks: the reading takes the finished period
    default: return;                    // the controls keep their state
    }
    for (QWidget* w : {static_cast<QWidget*>(GroupBoxSemanas), static_cast<QWidget*>(CheckBoxExpurgados)}) {
        w->setEnabled(semanas);
        w->setVisible(semanas);
    }
}

void TFormLeituraConcessionaria::LerFinalizadasClick() {
    // A click queued while a reading (from here or from the aggregation window) is still
    // winding down starts nothing inside it.
    const TForm_Ler_MM* agregacao = Form_Ler_MM;
    if (leituraEmCurso_ || (agregacao && agregacao->DownloadEmCurso()))
        return;
    EstadoLeitura = kLeituraEmLaco;
    if (SemanasAgregacao(ModeloAtual, VersaoAtual)) {
        bool algumaMarcada = false;
        for (QCheckBox* c : CheckBoxSemana) algumaMarcada = algumaMarcada || c->isChecked();
        if (!algumaMarcada) {
            plataforma::Mensagem(this, QStringLiteral("Aviso"),
                                 QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!"),
                                 plataforma::Icone::Aviso);
            return;
        }
    }
    // No filter, no default extension: the name is the prefix of the files, used as given. The
    // dialog starts in the export folder until a prefix with its folder has been chosen.
    const QString nome = plataforma::Dialogos().SalvarArquivo(this, {}, CaminhoInicialSalvar(PrefixoConcessionaria), {});
    if (nome.isEmpty())
        return;
    PrefixoConcessionaria = nome;
    LerFinalizadas->setEnabled(false);
    QPointer<TFormLeituraConcessionaria> janela(this);
    leituraEmCurso_ = true;
    LerMemoriaAgregacao(Form_Ler_MM, 1);
    if (!janela)
        return;
    leituraEmCurso_ = false;
    LerFinalizadas->setEnabled(true);
    ButtonPararLeitura->setEnabled(false);
}

void TFormLeituraConcessionaria::ButtonPararLeituraClick() {
    StatusBar_MM->SetGaugeProgresso(0);
    plataforma::CursorEspera(false);
    LerFinalizadas->setEnabled(true);
    ButtonPararLeitura->setEnabled(false);
    EstadoLeitura = kLeituraSair;
}

void TFormLeituraConcessionaria::done(int resultado) {
    // Closing stops a download from here as "Parar Leitura" does; it ends after the request in
    // progress, and the window's modal show returns once it has.
    if (leituraEmCurso_)
        ButtonPararLeituraClick();
    QDialog::done(resultado);
}

void TFormLeituraConcessionaria::CheckBoxAllSemanasClick() {
    MarcarCaixasSemanas(CheckBoxSemana, CheckBoxAllSemanas->isChecked());
}

void HabilitarSemanasFinalizadas(TFormLeituraConcessionaria* janela, int n) {
    if (janela)
        HabilitarCaixasSemanas(janela->CheckBoxSemana, n);
}

#include "moc_LeituraConcessionaria.cpp"
