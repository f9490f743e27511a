/*
 * Shows the mass-memory setup of the current device, lets the user edit it and writes it back.
 * Showing the window runs FormShow, which fills the two lists from the device or the local
 * register and takes a snapshot of interval and selection in the globals below. Alterar checks the
 * interval, compares the window with that snapshot to decide whether to ask about an erase, then
 * hands over to Programar, which writes clock, settings and coils in a fixed order. Two flags
 * guard this path: leituraIncompleta_ blocks programming after a failed read, and ocupada_ blocks
 * closing, reloading and a second programming while one runs.
 */
#include "massmemory/Memoria.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Sobre.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/EstadoDispositivo.h"
#include "massmemory/CatalogoMM.h"
#include "massmemory/ComumMM.h"
#include "massmemory/ConfigMM.h"
#include "massmemory/EdicaoListas.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cstring>

plataforma::Instancia<TFormMemoria> FormMemoria;

// Slot count of the device, set by FormShow on the path that is neither AC nor DC; it sizes that
// path's reads and feeds LimiteAdicao.
int32_t LimiteGrandezasMM = 0;
// Interval as it stood when the window was filled; TirarInstantaneo writes it and
// ConfiguracaoMMAlterada compares the field with it.
int32_t IAInicial = 0;
int32_t QuantidadeGrandezasIniciais = 0;
// List numbers of the selected quantities in slot order, not the device's own codes. Entries past
// the number selected stay zero, so QuantidadeGrandezasIniciais is needed to tell how many count.
int32_t GrandezasIniciais[50] = {};
// Becomes 1 when the user accepts the loss of the stored data, and is cleared at the next click on
// Alterar that gets past the guards; Programar reads it to decide on the erase coil.
uint8_t ApagarMemoriaMassa = 0;

namespace {

// Hands the platform a function that puts the five globals above back to their starting values. A
// new global that holds state between openings has to be added here too.
plataforma::RegistroReset reset([] {
    LimiteGrandezasMM = IAInicial = QuantidadeGrandezasIniciais = 0;
    std::memset(GrandezasIniciais, 0, sizeof GrandezasIniciais);
    ApagarMemoriaMassa = 0;
});

constexpr int kRegistroConfigAntiga = 40257;
constexpr int kRegistroGravacaoAntiga = 40008;
// Holds the interval; the slots follow from the next register on, so slot 1 is at 42102 and slot
// 20 at 42121.
constexpr int kRegistroConfigNova = 42101;
// Slots 21 to 50 live in this separate block, used when SlotsMM gives 50.
constexpr int kRegistroSlots21 = 42201;
// Bit 0x04 of this register's first byte chooses the mode: set for linear, clear for circular.
constexpr int kRegistroModoGravacao = 40007;
constexpr int kCoilApagar = 80;
constexpr int kCoilAplicar = 6;
constexpr int kPausaAposApagar = 6000;
const QString kAtencao = QStringLiteral("Atenção");

// Success is a result equal to the quantity asked for; callers treat any other value as an error
// code for MostrarErro. The capacity is in bytes, two per register.
int32_t LerRegistros(int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return LerHoldingAtual(registro, quantidade, buffer, capacidade);
}

// Returns kFeito on success. The bytes must already be in register order, two for each register.
int32_t EscreverBytes(int registro, const QByteArray& bytes) { return EscreverHoldingAtual(registro, bytes); }

int32_t LigarCoil(int coil) { return LigarCoilAtual(coil); }

// Checks one radio button of a pair, or neither.
void Marcar(QRadioButton* marcado, QRadioButton* outro, bool habilitar) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // lifted while both states are set and put back afterwards.
    marcado->setAutoExclusive(false);
    outro->setAutoExclusive(false);
    marcado->setChecked(true);
    outro->setChecked(false);
    marcado->setAutoExclusive(true);
    outro->setAutoExclusive(true);
    marcado->setEnabled(habilitar);
    outro->setEnabled(habilitar);
}

// Leaves neither button checked and both disabled, for a storage mode the window cannot tell.
void Desmarcar(QRadioButton* a, QRadioButton* b) {
    for (QRadioButton* r : {a, b}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
        r->setEnabled(false);
    }
}

// Bundles the identity and two capabilities of the current device, which is what the catalogue
// needs to decide the quantities on offer.
DispositivoMM DispositivoAtualMM() {
    DispositivoMM d;
    d.modelo = ModeloAtual;
    d.versao = VersaoAtual;
    d.firmware = FirmwareAtual;
    d.multitarifa = RecursosDispositivo[recurso::kMultitarifacao] != 0;
    d.consumo = RecursosDispositivo[recurso::kConsumoParcial] != 0;
    return d;
}

void Preencher(QListWidget* lista, const QStringList& itens) {
    lista->clear();
    lista->addItems(itens);
}

// The index must lie within the list: item() gives null outside it, and the result is used
// unchecked.
QString TextoItem(const QListWidget* lista, int i) { return lista->item(i)->text(); }

} // namespace

// Builds the controls first, then connects them, then sets the starting state. The geometry calls
// rely on the Controle call before them having filled the member pointer.
TFormMemoria::TFormMemoria(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormMemoria"));
    // A dialog frame without system menu, so without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(490, 329);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(8);
    setFont(fonte);

    Controle(this, GroupBoxRelogio, "GroupBoxRelogio");
    GroupBoxRelogio->setGeometry(8, 4, 232, 90);
    Controle(GroupBoxRelogio, RadioButtonPC, "RadioButtonPC");
    RadioButtonPC->setGeometry(12, 20, 60, 18);
    Controle(GroupBoxRelogio, RadioButtonManual, "RadioButtonManual");
    RadioButtonManual->setGeometry(84, 20, 80, 18);
    Controle(GroupBoxRelogio, LabelData, "LabelData");
    LabelData->setGeometry(12, 44, 40, 18);
    Controle(GroupBoxRelogio, DateTimePickerData, "DateTimePickerData");
    DateTimePickerData->setGeometry(56, 42, 110, 22);
    DateTimePickerData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimePickerData->setCalendarPopup(true);
    Controle(GroupBoxRelogio, LabelHora, "LabelHora");
    LabelHora->setGeometry(12, 66, 40, 18);
    Controle(GroupBoxRelogio, DateTimePickerHora, "DateTimePickerHora");
    DateTimePickerHora->setGeometry(56, 64, 110, 22);
    DateTimePickerHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    Controle(this, GroupBoxArmazenamento, "GroupBoxArmazenamento");
    GroupBoxArmazenamento->setGeometry(248, 4, 234, 90);
    Controle(GroupBoxArmazenamento, LabelIA, "LabelIA");
    LabelIA->setGeometry(12, 24, 20, 18);
    Controle(GroupBoxArmazenamento, EditIA, "EditIA");
    EditIA->setGeometry(36, 22, 60, 22);
    Controle(GroupBoxArmazenamento, LabelTempo, "LabelTempo", QStringLiteral("segundos"));
    LabelTempo->setGeometry(102, 24, 120, 18);
    Controle(GroupBoxArmazenamento, RadioButtonLinear, "RadioButtonLinear");
    RadioButtonLinear->setGeometry(12, 56, 80, 18);
    Controle(GroupBoxArmazenamento, RadioButtonCircular, "RadioButtonCircular");
    RadioButtonCircular->setGeometry(100, 56, 90, 18);

    Controle(this, LabelDisponiveis, "LabelDisponiveis");
    LabelDisponiveis->setGeometry(8, 96, 200, 14);
    Controle(this, ListBoxDisponiveis, "ListBoxDisponiveis");
    ListBoxDisponiveis->setGeometry(8, 112, 200, 134);
    // The three-digit list number in front of every item makes the sort numeric.
    ListBoxDisponiveis->setSortingEnabled(true);
    Controle(this, LabelSelecionadas, "LabelSelecionadas");
    LabelSelecionadas->setGeometry(252, 96, 200, 14);
    Controle(this, ListBoxSelecionados, "ListBoxSelecionados");
    ListBoxSelecionados->setGeometry(252, 112, 200, 134);
    Controle(this, EditSelecionadosDravik, "EditSelecionadosDravik");
    EditSelecionadosDravik->setGeometry(252, 111, 200, 16);
    EditSelecionadosDravik->setReadOnly(true);
    EditSelecionadosDravik->hide();

    // Holds the address of the member pointer rather than its value, because the buttons do not
    // exist yet when the table is built; Controle fills the member through it.
    struct Glifo {
        QPushButton** botao;
        const char* nome;
        const char* texto;
        QRect lugar;
    };
    const Glifo glifos[] = {
        {&BitBtnAdiciona, "BitBtnAdiciona", "\u25B6", QRect(214, 128, 32, 25)},
        {&BitBtnRemove, "BitBtnRemove", "\u25C0", QRect(214, 160, 32, 25)},
        {&BitBtnRemoveTodos, "BitBtnRemoveTodos", "\u25C0\u25C0", QRect(214, 192, 32, 25)},
        {&BitBtnUp, "BitBtnUp", "\u25B2", QRect(458, 146, 26, 25)},
        {&BitBtnDown, "BitBtnDown", "\u25BC", QRect(458, 178, 26, 25)},
    };
    for (const Glifo& g : glifos) {
        Controle(this, *g.botao, g.nome, QString::fromUtf8(g.texto));
        (*g.botao)->setGeometry(g.lugar);
    }

    Controle(this, igHelpButton1, "igHelpButton1", QStringLiteral("Ajuda"));
    igHelpButton1->setGeometry(8, 292, 80, 27);
    Controle(this, BitBtnAlterar, "BitBtnAlterar");
    BitBtnAlterar->setGeometry(310, 292, 84, 27);
    Controle(this, BitBtnCancelar, "BitBtnCancelar");
    BitBtnCancelar->setGeometry(400, 292, 84, 27);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // One tick a second, matching the seconds shown in the time field.
    Timer->setInterval(1000);

    // A switch between the two radio buttons toggles both of them. Ignoring the one going off
    // makes the switch apply the clock source once.
    connect(RadioButtonPC, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado)
            RadioButtonPCClick();
    });
    connect(RadioButtonManual, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado)
            RadioButtonManualClick();
    });
    connect(Timer, &QTimer::timeout, this, &TFormMemoria::TimerTimer);
    connect(BitBtnAdiciona, &QPushButton::clicked, this, &TFormMemoria::BitBtnAdicionaClick);
    connect(BitBtnRemove, &QPushButton::clicked, this, &TFormMemoria::BitBtnRemoveClick);
    connect(BitBtnRemoveTodos, &QPushButton::clicked, this, &TFormMemoria::BitBtnRemoveTodosClick);
    connect(BitBtnUp, &QPushButton::clicked, this, &TFormMemoria::BitBtnUpClick);
    connect(BitBtnDown, &QPushButton::clicked, this, &TFormMemoria::BitBtnDownClick);
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormMemoria::BitBtnCancelarClick);
    connect(igHelpButton1, &QPushButton::clicked, this, [this] { plataforma::AvisarAjudaIndisponivel(this); });
    LigarProgramacao(BitBtnAlterar, this, &TFormMemoria::BitBtnAlterarClick);

    RadioButtonPC->setChecked(true);
    RadioButtonPCClick();
    // The clock stays still until the window is shown, when FormShow starts it if PC is chosen.
    // The next line fills date and time once, so the fields are not left at their defaults.
    Timer->stop();
    MostrarRelogioPC(DateTimePickerData, DateTimePickerHora);
    FormCreate();
}

TFormMemoria::~TFormMemoria() = default;

// Sets the captions, so it has to run after the controls have been created, at the end of the
// constructor.
void TFormMemoria::FormCreate() {
    GroupBoxRelogio->setTitle(QStringLiteral("Relogio"));
    RadioButtonPC->setText(QStringLiteral("PC"));
    RadioButtonManual->setText(QStringLiteral("Manual"));
    LabelData->setText(QStringLiteral("Data"));
    LabelHora->setText(QStringLiteral("Hora"));
    GroupBoxArmazenamento->setTitle(QStringLiteral("Armazenamento"));
    LabelIA->setText(QStringLiteral("IA"));
    RadioButtonLinear->setText(QStringLiteral("Linear"));
    RadioButtonCircular->setText(QStringLiteral("Circular"));
    LabelDisponiveis->setText(QStringLiteral("Disponíveis"));
    LabelSelecionadas->setText(QStringLiteral("Memória de Massa"));
    BitBtnAlterar->setText(QStringLiteral("Alterar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
    MostrarVersao(this, QStringLiteral("- Memoria de Massa - Configuração"));
}

// A spontaneous event comes from the window system, as when a minimised window is restored.
// Skipping it keeps the user's edits, which a new read of the device would overwrite.
void TFormMemoria::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

// As with showing, a hide caused by the window system is not a closing, so the clock keeps running
// through it.
void TFormMemoria::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormMemoria::FormClose() { Timer->stop(); }

void TFormMemoria::reject() {
    // Not while a programming waits for the device: it closes the window itself.
    if (ocupada_)
        return;
    QDialog::reject();
}

void TFormMemoria::BitBtnCancelarClick() { reject(); }

// ---- Opening ---------------------------------------------------------------------------------

void TFormMemoria::HabilitarAlterar(bool habilitar) {
    // A request to enable is granted only if the last read was complete and no programming runs,
    // so list edits cannot bring the button back after a failed read.
    BitBtnAlterar->setEnabled(habilitar && !leituraIncompleta_ && !ocupada_);
}

// The flag lasts until the next FormShow clears it. With mostrar false the button goes off without
// a message.
void TFormMemoria::FalhaLeitura(int32_t resultado, bool mostrar) {
    // What the window shows no longer matches the device: it is not programmed from here.
    leituraIncompleta_ = true;
    BitBtnAlterar->setEnabled(false);
    if (mostrar)
        MostrarErro(resultado);
}

// The fixed entry sits in its own line above the list, from 111 to 127, and the list is moved down
// to start at 127. As it is not a list item, NumerosSelecionados does not return it.
void TFormMemoria::LayoutDravik(bool dravik) {
    if (dravik) {
        EditSelecionadosDravik->setText(QStringLiteral("082 - Status DravikSoC"));
        EditSelecionadosDravik->setGeometry(252, 111, 200, 16);
        EditSelecionadosDravik->show();
        ListBoxSelecionados->setGeometry(252, 127, 200, 125);
    } else {
        EditSelecionadosDravik->hide();
        ListBoxSelecionados->setGeometry(252, 112, 200, 134);
    }
}

void TFormMemoria::PreencherSelecionados(const QList<int>& numeros) {
    PreencherSelecaoMM(ListBoxDisponiveis, ListBoxSelecionados, numeros);
}

// Must run after the selected list has been filled, since it reads the numbers back from it. The
// array takes at most 50 entries, while the count keeps the full size of the list.
void TFormMemoria::TirarInstantaneo(int ia) {
    std::memset(GrandezasIniciais, 0, sizeof GrandezasIniciais);
    const QList<int> numeros = NumerosSelecionados();
    const int n = std::min<int>(int(numeros.size()), 50);
    for (int i = 0; i < n; ++i)
        GrandezasIniciais[i] = numeros[i];
    QuantidadeGrandezasIniciais = int32_t(numeros.size());
    IAInicial = ia;
}

// The order of the list is the order of the slots: row 0 becomes slot 1 when the device is
// programmed.
QList<int> TFormMemoria::NumerosSelecionados() const {
    QList<int> r;
    for (int i = 0; i < ListBoxSelecionados->count(); ++i)
        r.append(NumeroDoItem(TextoItem(ListBoxSelecionados, i)));
    return r;
}

// Runs at each real showing. Reloading while a programming is under way would change the lists it
// works from, hence the early return.
void TFormMemoria::FormShow() {
    if (ocupada_)
        return;
    // Remembered before the flag is cleared, because the AC and DC branch uses it to undo the
    // disabling left by an earlier failed read.
    const bool bloqueadaAntes = leituraIncompleta_;
    leituraIncompleta_ = false;
    if (RadioButtonPC->isChecked())
        Timer->start();
    LabelTempo->setText(principal::TextoUnidadeIA());
    if (ModeloFamiliaTavik(ModeloAtual) && FirmwareAtual >= 60)
        Marcar(RadioButtonCircular, RadioButtonLinear, false);

    // AC and DC devices keep interval and slots together in the new register block, so they have
    // their own reading path and skip the rest of this method.
    const FamiliaCatalogoMM familia = FamiliaConfigMM(ModeloAtual, VersaoAtual, FirmwareAtual);
    if (familia == FamiliaCatalogoMM::AC || familia == FamiliaCatalogoMM::DC) {
        if (familia == FamiliaCatalogoMM::DC)
            Marcar(RadioButtonCircular, RadioButtonLinear, false);
        if (familia == FamiliaCatalogoMM::AC)
            MostrarConfigMMLumbra();
        else
            MostrarConfigMMLumbraDC();
        // The button is switched on here only to lift the block of a previous opening; otherwise
        // its present state is kept.
        if (!leituraIncompleta_ && bloqueadaAntes)
            BitBtnAlterar->setEnabled(true);
        return;
    }

    Preencher(ListBoxDisponiveis, GrandezasOferecidasMM(DispositivoAtualMM()));
    LimiteGrandezasMM = SlotsMM(ModeloAtual, VersaoAtual, FirmwareAtual);

    // Quantity codes of the slots; a slot without one counts as empty.
    QList<int> numeros;
    if (ModeloLeiauteNG(ModeloAtual)) {
        uint8_t buffer[2 * 20] = {};
        // Starts one register past the interval, so buffer pair k is slot k + 1. The interval
        // itself is taken from the main window further down.
        const int32_t r = LerRegistros(kRegistroConfigNova + 1, LimiteGrandezasMM, buffer, sizeof buffer);
        // A partial answer counts as a failure too: numeros then stays empty and no quantity is
        // shown as selected.
        if (r == LimiteGrandezasMM) {
            for (int k = 0; k < LimiteGrandezasMM; ++k)
                numeros.append(CodigoParaNumeroMM(ModeloAtual, VersaoAtual, FirmwareAtual,
                                                  (buffer[2 * k] << 8) | buffer[2 * k + 1]));
        } else {
            FalhaLeitura(r, true);
        }
    } else {
        // The other models are not asked: their slots come from the local copy. The first six are
        // in CanaisMMAtual and the later ones in the register row, under the same index, so slot 7
        // is G[6].
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
        for (int k = 0; k < LimiteGrandezasMM; ++k) {
            const int codigo = k < 6 ? CanaisMMAtual[k] : linha.G[size_t(k)];
            numeros.append(CodigoParaNumeroMM(ModeloAtual, VersaoAtual, FirmwareAtual, codigo));
        }
    }
    PreencherSelecionados(numeros);

    EditIA->setText(principal::TextoIA());
    bool ok = false;
    const int ia = EditIA->text().toInt(&ok);
    // Taken before the interval is checked, so the snapshot matches the lists even when the
    // opening stops below; an unreadable interval is stored as 0.
    TirarInstantaneo(ok ? ia : 0);
    if (!ok) {
        // The interval shown by the main window is not a whole number: the opening stops here.
        leituraIncompleta_ = true;
        BitBtnAlterar->setEnabled(false);
        plataforma::Mensagem(this, QStringLiteral("Erro"),
                             QStringLiteral("\"%1\" não é um valor inteiro válido.").arg(EditIA->text()),
                             plataforma::Icone::Erro);
        return;
    }

    const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
    const bool dravik = ModeloStatusDravik(linha.Modelo, linha.Versao);
    LayoutDravik(dravik);
    // Circular is the one choice here, so Linear is disabled after Marcar has enabled the pair.
    if (dravik) {
        Marcar(RadioButtonCircular, RadioButtonLinear, true);
        RadioButtonLinear->setEnabled(false);
    } else if (ModeloLeiauteNG(ModeloAtual)) {
        RadioButtonLinear->setEnabled(true);
        RadioButtonCircular->setEnabled(true);
        uint8_t modo[2] = {};
        // The mode register is shifted by an amount that depends on model and version; Programar
        // applies the same shift when it writes the mode back.
        const int32_t r = LerRegistros(kRegistroModoGravacao + DeslocamentoRegistros(ModeloAtual, VersaoAtual), 1,
                                       modo, sizeof modo);
        if (r != 1) {
            FalhaLeitura(r, true);
            return;
        }
        if (modo[0] & 0x04)
            Marcar(RadioButtonLinear, RadioButtonCircular, true);
        else
            Marcar(RadioButtonCircular, RadioButtonLinear, true);
    } else if (GravacaoAtual == 0 || GravacaoAtual == 2) {
        Marcar(RadioButtonCircular, RadioButtonLinear, true);
    } else if (GravacaoAtual == 1 || GravacaoAtual == 3) {
        Marcar(RadioButtonLinear, RadioButtonCircular, true);
    } else {
        Desmarcar(RadioButtonLinear, RadioButtonCircular);
    }

    ListBoxDisponiveis->setCurrentRow(0);
    ListBoxSelecionados->setCurrentRow(0);
    // Only a request: if the slot read failed above, HabilitarAlterar still keeps the button off.
    HabilitarAlterar(true);
}

void TFormMemoria::MostrarConfigMMLumbra() { MostrarConfigMMNova(false); }

void TFormMemoria::MostrarConfigMMLumbraDC() { MostrarConfigMMNova(true); }

// Common reading path of the AC and DC families. The flag selects the catalogue used to translate
// slot codes, and whether the storage mode is read.
void TFormMemoria::MostrarConfigMMNova(bool dc) {
    if (RadioButtonPC->isChecked())
        Timer->start();
    LabelTempo->setText(principal::TextoUnidadeIA());
    LayoutDravik(false);
    Preencher(ListBoxDisponiveis, GrandezasOferecidasMM(DispositivoAtualMM()));

    const FamiliaCatalogoMM familia = dc ? FamiliaCatalogoMM::DC : FamiliaCatalogoMM::AC;
    const int quantosSlots = SlotsMM(ModeloAtual, VersaoAtual, FirmwareAtual);
    QList<int> numeros;
    int ia = 0;
    uint8_t buffer[2 * 30] = {};
    // One read brings the interval and the first 20 slots, 21 registers in all. The interval is in
    // bytes 0 and 1, so slot k + 1 starts at byte 2 + 2k: slot 3 is in bytes 6 and 7, high byte
    // first.
    const int32_t r = LerRegistros(kRegistroConfigNova, 21, buffer, sizeof buffer);
    if (r == 21) {
        ia = (buffer[0] << 8) | buffer[1];
        EditIA->setText(QString::number(ia));
        for (int k = 0; k < 20; ++k)
            numeros.append(CodigoParaNumeroFamilia(familia, ModeloAtual, VersaoAtual, FirmwareAtual,
                                                   (buffer[2 + 2 * k] << 8) | buffer[3 + 2 * k]));
        if (quantosSlots == 50) {
            // Reuses the buffer, whose 60 bytes are exactly these 30 registers; the first block
            // has already been translated into numeros. Here there is no interval in front, so
            // pair 0 is slot 21.
            const int32_t r2 = LerRegistros(kRegistroSlots21, 30, buffer, sizeof buffer);
            if (r2 == 30) {
                for (int k = 0; k < 30; ++k)
                    numeros.append(CodigoParaNumeroFamilia(familia, ModeloAtual, VersaoAtual, FirmwareAtual,
                                                           (buffer[2 * k] << 8) | buffer[2 * k + 1]));
            } else {
                // Not reported, but slots 21 to 50 are unknown: the window is not programmed.
                FalhaLeitura(r2, false);
            }
        }
    } else {
        FalhaLeitura(r, true);
        // Without an answer the interval already in the field goes into the snapshot, or 0 if that
        // text is no whole number.
        ia = EditIA->text().toInt();
    }
    PreencherSelecionados(numeros);
    TirarInstantaneo(ia);

    // DC devices are left out because FormShow has already fixed them to circular; the Tavik
    // family does not have its mode read here either.
    if (!dc && !ModeloFamiliaTavik(ModeloAtual)) {
        RadioButtonLinear->setEnabled(true);
        RadioButtonCircular->setEnabled(true);
        uint8_t modo[2] = {};
        const int32_t rm = LerRegistros(kRegistroModoGravacao, 1, modo, sizeof modo);
        if (rm != 1) {
            FalhaLeitura(rm, true);
            return;
        }
        if (modo[0] & 0x04)
            Marcar(RadioButtonLinear, RadioButtonCircular, true);
        else
            Marcar(RadioButtonCircular, RadioButtonLinear, true);
    }
    ListBoxDisponiveis->setCurrentRow(0);
    ListBoxSelecionados->setCurrentRow(0);
}

// ---- List editing ----------------------------------------------------------------------------

int TFormMemoria::LimiteAdicao() const {
    return LimiteGrandezasJanela(ModeloAtual, VersaoAtual, FirmwareAtual, LimiteGrandezasMM);
}

void TFormMemoria::BitBtnAdicionaClick() {
    AdicionarItemMM(ListBoxDisponiveis, ListBoxSelecionados, LimiteAdicao());
    // Adding an item can make the setup programmable again after a removal switched the button
    // off. A Dravik status device qualifies even with an empty list.
    if (ListBoxSelecionados->count() >= 1 || ModeloStatusDravik(ModeloAtual, VersaoAtual))
        HabilitarAlterar(true);
}

void TFormMemoria::BitBtnRemoveClick() {
    if (!RemoverItemMM(ListBoxSelecionados, ListBoxDisponiveis))
        return;
    const bool vazia = ListBoxSelecionados->count() == 0;
    // Model 128 loses the button as soon as it has fewer items than LimiteGrandezasMM, the classic
    // models outside Dravik only when the list is empty. Other models keep it as it is.
    if ((ModeloAtual == 128 && ListBoxSelecionados->count() < LimiteGrandezasMM) ||
        (ModeloMemoriaMassaClassica(ModeloAtual) && !ModeloStatusDravik(ModeloAtual, VersaoAtual) && vazia))
        BitBtnAlterar->setEnabled(false);
}

void TFormMemoria::BitBtnRemoveTodosClick() { RemoverTodosMM(ListBoxSelecionados, ListBoxDisponiveis); }

void TFormMemoria::BitBtnUpClick() { SubirItemMM(ListBoxSelecionados); }

void TFormMemoria::BitBtnDownClick() { DescerItemMM(ListBoxSelecionados); }

// ---- Clock group -----------------------------------------------------------------------------

void TFormMemoria::RadioButtonPCClick() { AplicarRelogio(); }

void TFormMemoria::RadioButtonManualClick() { AplicarRelogio(); }

// Both radio handlers end here. They exclude each other, so the state of Manual alone tells which
// clock source applies.
void TFormMemoria::AplicarRelogio() {
    AplicarFonteRelogio(RadioButtonManual->isChecked(), Timer,
                        {LabelData, DateTimePickerData, LabelHora, DateTimePickerHora});
}

void TFormMemoria::TimerTimer() { MostrarRelogioPC(DateTimePickerData, DateTimePickerHora); }

// ---- Programming -----------------------------------------------------------------------------

bool TFormMemoria::ConfiguracaoMMAlterada() const {
    // Text that is not a number reads as 0 here, but the click handler has already refused such
    // text before it asks.
    if (EditIA->text().toInt() != IAInicial)
        return true;
    const QList<int> numeros = NumerosSelecionados();
    if (numeros.size() != QuantidadeGrandezasIniciais)
        return true;
    // Compares position by position, so a new order is a change as well: 3, 7 turned into 7, 3
    // differs at the first entry. Clock and storage mode are not compared.
    for (int i = 0; i < numeros.size() && i < 50; ++i)
        if (numeros[i] != GrandezasIniciais[i])
            return true;
    return false;
}

// Releasing does not switch Alterar back on: the caller does that, since it knows the button's
// state from before.
void TFormMemoria::Ocupar(bool ocupada) {
    ocupada_ = ocupada;
    for (QWidget* w : {static_cast<QWidget*>(BitBtnAdiciona), static_cast<QWidget*>(BitBtnRemove),
                       static_cast<QWidget*>(BitBtnRemoveTodos), static_cast<QWidget*>(BitBtnUp),
                       static_cast<QWidget*>(BitBtnDown), static_cast<QWidget*>(BitBtnCancelar)})
        w->setEnabled(!ocupada);
    if (ocupada)
        BitBtnAlterar->setEnabled(false);
}

void TFormMemoria::BitBtnAlterarClick() {
    // Programming writes the device and the register: never at the read-only level, never
    // twice at once, never from a view the device could not confirm.
    if (AcessoRestrito || ocupada_ || leituraIncompleta_)
        return;
    // Drops the consent given in an earlier click, which must not carry over to this one.
    ApagarMemoriaMassa = 0;
    bool ok = false;
    const qlonglong ia = EditIA->text().toLongLong(&ok);
    // The interval travels as one 16-bit register, so 65535 is the largest value that fits and
    // 65536 is refused.
    if (!ok || ia < 0 || ia > 65535) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Valor inválido!"), plataforma::Icone::Erro);
        EditIA->setFocus();
        return;
    }
    // Zero is a legal value that turns the recording off, so it asks for confirmation instead of
    // being rejected.
    if (ia == 0) {
        plataforma::Bip();
        if (plataforma::Mensagem(this, kAtencao, QStringLiteral("IA = 0 desativa memória de massa!\n\nDeseja continuar?"),
                                 plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
            plataforma::BotaoSim) {
            EditIA->setFocus();
            return;
        }
    }
    const QString maximo = QStringLiteral("Valor Máximo para IA");
    if (ModeloAtual == 128 && ia > 32400) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("%1 = 32400!").arg(maximo), plataforma::Icone::Erro);
        return;
    }
    // These models have a much lower ceiling than the register allows: on model 161 an interval of
    // 540 passes and 541 is refused.
    if (Em(ModeloAtual, {146, 148, 160, 161, 176}) && ia > 540) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("%1 = 540!").arg(maximo), plataforma::Icone::Erro);
        return;
    }
    if (!ConfiguracaoMMProgramavel(ModeloAtual, VersaoAtual, FirmwareAtual)) {
        plataforma::Bip();
        plataforma::Mensagem(this, kAtencao, QStringLiteral("Função inválida para este dispositivo!"),
                             plataforma::Icone::Erro);
        return;
    }
    const FamiliaCatalogoMM familia = FamiliaConfigMM(ModeloAtual, VersaoAtual, FirmwareAtual);
    // The warning appears only for these families and only if interval or selection differ from
    // the snapshot, so setting just the clock or the storage mode asks nothing.
    if ((familia == FamiliaCatalogoMM::Modelo176 || familia == FamiliaCatalogoMM::AC || familia == FamiliaCatalogoMM::DC) &&
        ConfiguracaoMMAlterada()) {
        if (plataforma::Mensagem(this, kAtencao,
                                 QStringLiteral("Atenção! Ao realizar esta alteração a memória de massa será apagada, "
                                                "deseja prosseguir?"),
                                 plataforma::Icone::Aviso, plataforma::BotaoSim | plataforma::BotaoNao) !=
            plataforma::BotaoSim)
            return;
        ApagarMemoriaMassa = 1;
    }
    // Read before Ocupar(true), which disables the button; afterwards the old state could no
    // longer be found.
    const bool alterar = BitBtnAlterar->isEnabled();
    Ocupar(true);
    Programar(int32_t(ia));
    Ocupar(false);
    BitBtnAlterar->setEnabled(alterar && !leituraIncompleta_);
}

// Writes in order: clock, interval and slots, storage mode, then the local copy, the erase and the
// apply coil. The first failed write ends it with a message, leaving the window open and the local
// copy as it was.
void TFormMemoria::Programar(int32_t ia) {
    plataforma::CursorEspera(true);
    // What the device takes is the current device's once every write went through.
    Dispositivo programado = DispositivoAtual();
    programado.IA = ia;
    // Copied once at the start, so that the family, the register addresses and the number of
    // blocks are worked out from the same model, version and firmware throughout.
    const int modelo = ModeloAtual;
    const int versao = VersaoAtual;
    const int firmware = FirmwareAtual;
    const FamiliaCatalogoMM familia = FamiliaConfigMM(modelo, versao, firmware);
    const QList<int> numeros = NumerosSelecionados();
    // Returns true when the caller has to stop. It restores the cursor before the message, so each
    // early return through it leaves no wait cursor behind.
    const auto Falhou = [](int32_t r) {
        if (r == kFeito)
            return false;
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return true;
    };

    if (Falhou(EscreverBytes(RegistroRelogio(modelo), ImagemRelogioEscolhida(RadioButtonManual->isChecked(),
                                                                            DateTimePickerData, DateTimePickerHora))))
        return;

    const bool linear = RadioButtonLinear->isChecked();
    if (familia == FamiliaCatalogoMM::Antiga || familia == FamiliaCatalogoMM::Modelo146_18) {
        const QByteArray imagem = ImagemConfigAntiga(modelo, versao, ia, numeros);
        // Bytes 2 to 11 of the image are the channel codes, copied from the image itself so that
        // the local copy holds just what is sent.
        for (int k = 0; k < 10; ++k)
            programado.CanaisMM[k] = uint8_t(imagem[2 + k]);
        // The image goes out in two writes split at byte 8. Eight bytes are four registers, so the
        // rest starts at the base register plus 4.
        if (Falhou(EscreverBytes(kRegistroConfigAntiga, imagem.left(8))) ||
            Falhou(EscreverBytes(kRegistroConfigAntiga + 4, imagem.mid(8))))
            return;
        if (!ModeloStatusDravik(modelo, versao)) {
            const uint8_t byte = ByteGravacaoAntigo(linear, modelo, versao);
            // The mode takes the first byte of the register and the second is sent as zero.
            if (Falhou(EscreverBytes(kRegistroGravacaoAntiga, QByteArray(1, char(byte)) + QByteArray(1, '\0'))))
                return;
            programado.Gravacao = byte;
        }
    } else {
        const int quantosSlots = SlotsMM(modelo, versao, firmware);
        const QList<uint16_t> codigos = CodigosConfigNova(familia, modelo, numeros, quantosSlots);
        if (familia == FamiliaCatalogoMM::Modelo176 || familia == FamiliaCatalogoMM::Analisador)
            for (int k = 0; k < quantosSlots && k < 20; ++k)
                programado.CanaisMMNG[k] = codigos[k];
        // The interval leads the first block, so that block has six registers and the next one
        // starts at base + 6, with slot 6.
        QList<uint16_t> primeiros{uint16_t(ia)};
        primeiros += codigos.mid(0, 5);
        // Interval and slots 1-5, slots 6-10, then the blocks the device has beyond them.
        QList<std::pair<int, QByteArray>> blocos{{kRegistroConfigNova, BytesRegistros(primeiros)},
                                                 {kRegistroConfigNova + 6, BytesRegistros(codigos.mid(5, 5))}};
        // Offset 11 is the interval plus ten slots. With 50 slots, 21 to 40 go to 42201 and 41 to
        // 50 to 42221.
        if (quantosSlots >= 20)
            blocos.append({kRegistroConfigNova + 11, BytesRegistros(codigos.mid(10, 10))});
        if (quantosSlots == 50) {
            blocos.append({kRegistroSlots21, BytesRegistros(codigos.mid(20, 20))});
            blocos.append({kRegistroSlots21 + 20, BytesRegistros(codigos.mid(40, 10))});
        }
        for (const auto& [registro, bytes] : blocos)
            if (Falhou(EscreverBytes(registro, bytes)))
                return;
        if (ModeloModoGravacaoNoDispositivo(modelo)) {
            const int registro = kRegistroModoGravacao + DeslocamentoRegistros(modelo, versao);
            uint8_t modo[2] = {};
            // The register is read first because just one of its bits belongs to this window. The
            // others must survive: 0x03 becomes 0x07 for linear, and 0x07 goes back to 0x03 for
            // circular.
            const int32_t r = LerRegistros(registro, 1, modo, sizeof modo);
            if (r != 1) {
                plataforma::CursorEspera(false);
                MostrarErro(r);
                return;
            }
            modo[0] = linear ? uint8_t(modo[0] | 0x04) : uint8_t(modo[0] & ~0x04);
            if (Falhou(EscreverBytes(registro, QByteArray(reinterpret_cast<const char*>(modo), 2))))
                return;
            programado.Gravacao = modo[0];
        }
    }

    // Copies only the fields programmed here instead of assigning the whole working copy, so other
    // fields changed since it was taken are kept. Reached only after the writes above have
    // succeeded.
    AtualizarAtual([&programado](Dispositivo& d) {
        d.IA = programado.IA;
        d.Gravacao = programado.Gravacao;
        std::copy(std::begin(programado.CanaisMM), std::end(programado.CanaisMM), std::begin(d.CanaisMM));
        std::copy(std::begin(programado.CanaisMMNG), std::end(programado.CanaisMMNG), std::begin(d.CanaisMMNG));
    });
    GravarConfigMM();

    // Which devices get the erase coil: both new families, and model 176 with version 3 or with
    // version 255 from firmware 39 on. Version 255 with firmware 38 does not get it.
    const bool apaga = familia == FamiliaCatalogoMM::AC || familia == FamiliaCatalogoMM::DC ||
                       (modelo == 176 && ((versao == 255 && firmware >= 39) || versao == 3));
    if (ApagarMemoriaMassa && apaga) {
        const int32_t r = LigarCoil(kCoilApagar);
        if (r == kFeito) {
            // The device erases its memory before it answers again.
            plataforma::Esperar(kPausaAposApagar);
            plataforma::Bip();
        } else {
            // A failed erase is reported but does not stop the sequence: the settings are already
            // in the device and still have to be applied.
            MostrarErro(r);
        }
    }
    // The device applies the new settings (and restarts): its answer is not awaited.
    LigarCoil(kCoilAplicar);
    plataforma::CursorEspera(false);
    plataforma::Bip();
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"),
                         plataforma::Icone::Informacao);
    Timer->stop();
    // Closes the window although ocupada_ is still set, as that flag holds back reject() alone.
    // The handler clears it once this method has returned.
    accept();
}

#include "moc_Memoria.cpp"
