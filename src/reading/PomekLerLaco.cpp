// The communication switch of the reading window and the classic polling loop it runs.
#include "reading/PomekLer.h"

#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/Relacoes.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/LeitoresAgrupAgreg.h"
#include "grouping/VistasAgrupAgreg.h"
#include "grouping/SelReg_THDHarmonicos.h"
#include "minmax/LeMinMaxAC.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "core/Password.h"
#include "reading/BlocosLeitura.h"
#include "reading/Delta.h"
#include "reading/LacoClassico.h"
#include "reading/LacoNovo.h"
#include "reading/LacoTavik.h"
#include "reading/Periodo.h"
#include "supervision/ImagemSupervisao.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTcpSocket>
#include <QToolButton>
#include <cstring>

namespace {

// Clicks and window closings are handled inside this call, so EstadoLeitura and the request flags
// can change across it. That is why the run checks Parar() again after pumping instead of relying
// on an earlier answer.
void Bombear() { plataforma::ProcessarEventos(); }

// Assembles the four bytes lowest first, whatever the byte order of the machine: 00 00 80 3F gives
// 0x3F800000, the bit pattern of 1.0f.
uint32_t Bits(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One instantaneous value of the window: where it is shown and where its computed minimum
// and maximum go.
struct Elemento {
    // Members of the window rather than widgets, so the tables of elements can be written without
    // an instance; j_->* applies them to the window of the run.
    QLineEdit* TFormPomekLer::*edit;
    QLabel* TFormPomekLer::*rotulo;   // nullptr: a value without a unit label
    const char* unidade;              // unit text; for the values without a label their format
    // indice goes to MostraValorMinMax, and a negative one keeps the value out of it. coluna and
    // linha are the cell in FormDelta's grid.
    int indice, coluna, linha;
};

// Number of decimals for power factor and frequency. In the tables a count of 0 means "shown with
// a unit label", so a value without a label needs a count above 0.
constexpr int kCasasFP = 3;
constexpr int kCasasF = 1;

// The state of one run of the switch.
class Execucao {
public:
    // The register table is picked once, from the model and version current at this moment, and
    // serves for the whole run. A change of device therefore needs a new Execucao.
    explicit Execucao(TFormPomekLer* j) : j_(j), tabela_(TabelaRegistrosDoModelo(ModeloAtual, VersaoAtual)) {}

    void Executar();

private:
    // The run-state check between blocks.
    bool Parar() const { return EstadoLeitura != kLeituraEmLaco || !LacoNaLinhaVigente(); }
    void Piscar() { PiscaLedStatus(j_, 1); }
    bool Passo();   // false: the run ended
    void OrdemFloatDispositivo();
    void Instantaneos();
    void TemperaturaEEntradas();
    bool TensoesLinhaTHDMaximos();   // false: the run ended
    bool EnergiasEDemandas();        // false: the run ended
    bool Energia(int byte, QLineEdit* edit, QLabel* rotulo, const char* base, const char* pequena, int linhaPeriodo,
                 bool variante);
    void AgrupamentosEAgregacoes();
    bool EntradasSaidasDigitais();   // false: the run ended
    void Horimetro();
    void StatusMedidor();
    void Partidas();
    void ErroCampos(std::initializer_list<QLineEdit*> edits, int codigo);
    bool AbaAtiva(QWidget* aba) const;
    void ExibicaoFinal();
    void Cauda();
    void MostrarDesligado();

    // Returns what LerInputRegisters returns, which callers compare with the number of registers
    // asked for. All blocks share buffer_, so a block has to be shown before the next Ler
    // overwrites it.
    int32_t Ler(int registro, int quantidade) {
        // Without the clearing, a short or failed read would leave the values of the previous
        // block where the new ones are expected.
        std::memset(buffer_, 0, sizeof buffer_);
        return LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, quantidade, buffer_, sizeof buffer_);
    }
    // A float takes two registers, four bytes: Valor(2) starts at byte 8, the third value of a
    // six-register block.
    float Valor(int k) const { return LerFloat(buffer_ + 4 * k); }
    void Mostrar(int k, const Elemento& e);
    void MostrarCasas(int k, const Elemento& e, int casas);
    void Apagar(const Elemento& e);
    void Alimentar(const Elemento& e);
    // Null while FormDelta does not exist, so users of the result have to accept a null grid.
    TStringGrid* Grade() const { return FormDelta ? FormDelta->StringGrid : nullptr; }

    TFormPomekLer* j_;
    TabelaRegistrosLeitura tabela_;
    uint8_t buffer_[256] = {};
    // Set by EnergiasEDemandas and read by Passo, which leaves out the grouping reads in a pass
    // whose energy block failed.
    bool energiasLidas_ = false;
};

// Passes on the global ValorMinMax, so the caller must have stored the element's value there just
// before. Nothing is fed while FormDelta is not visible.
void Execucao::Alimentar(const Elemento& e) {
    if (e.indice >= 0 && plataforma::Visivel(FormDelta))
        MostraValorMinMax(j_, ValorMinMax, e.indice, e.coluna, e.linha);
}

// For elements with a unit label only: e.rotulo is dereferenced unchecked. FormatarGrandeza fills
// in unidade while it builds the text, so the label is written after the edit.
void Execucao::Mostrar(int k, const Elemento& e) {
    ValorMinMax = Valor(k);
    QString unidade;
    (j_->*e.edit)->setText(FormatarGrandeza(Bits(buffer_ + 4 * k), QString::fromUtf8(e.unidade), unidade));
    (j_->*e.rotulo)->setText(unidade);
    Alimentar(e);
}

// The counterpart of Mostrar for values with a fixed number of decimals. It never touches the
// label, so elements whose rotulo is nullptr belong here.
void Execucao::MostrarCasas(int k, const Elemento& e, int casas) {
    ValorMinMax = Valor(k);
    (j_->*e.edit)->setText(TextoDecimal(ValorMinMax, casas));
    Alimentar(e);
}

// Clears the field and also hands over the grid cell, so a quantity that does not apply to the
// connection type is handled in both places. An element without a label passes a null label and an
// empty unit.
void Execucao::Apagar(const Elemento& e) {
    LimpaValorMinMax(j_->*e.edit, e.rotulo ? j_->*e.rotulo : nullptr,
                     e.rotulo ? QString::fromUtf8(e.unidade) : QString(), Grade(), e.coluna, e.linha);
}

// Leaves the flags ready for the next run: ComunicacaoDesligada at 1 makes the next click on the
// switch start one, and ReiniciarMinMaxPC at 1 makes that run start its computed minima and maxima
// afresh.
void Execucao::MostrarDesligado() {
    j_->MostrarChaveDesligada();
    ComunicacaoDesligada = 1;
    ReiniciarMinMaxPC = 1;
}

void Execucao::ExibicaoFinal() {
    MostrarDesligado();
    j_->DefinirPainelStatus(1, SocketAtivo() ? QStringLiteral("Conectado") : QStringLiteral("Desconectado"));
}

// Events are pumped before the state is tested, so a stop requested in the meantime still counts.
// If the run ended only because LacoNaLinhaVigente() turned false, EstadoLeitura is still
// kLeituraEmLaco and the switch is left as it is shown.
void Execucao::Cauda() {
    Bombear();
    if (EstadoLeitura != kLeituraEmLaco)
        MostrarDesligado();
}

// Carries a run from start to end and returns only when it is over: connection, unit id, ratios,
// then either the loop of a newer family or repeated calls of Passo. Stops are not signalled by
// exceptions or results but through EstadoLeitura, which the blocks test with Parar().
void Execucao::Executar() {
    TFormPomekLer* j = j_;
    // Set before anything processes events: a "Fechar" clicked from here on is seen by the
    // loop's first check instead of being overwritten.
    EstadoLeitura = kLeituraEmLaco;
    j->MostrarChaveLigada();
    // The switch takes no clicks until the connection is settled. Each way out of this stretch
    // enables it again, and a new early return here has to do the same.
    j->BOT_LIGADO->setEnabled(false);
    PiscaLedStatus(j, 1);
    // From here on a click on the switch means "off", because BOT_DESLIGADOClick decides by this
    // flag.
    ComunicacaoDesligada = 0;
    if (Parar()) {
        j->BOT_LIGADO->setEnabled(true);
        ExibicaoFinal();
        return;
    }

    // Selecting the current row again may bring the connection up, hence the second SocketAtivo()
    // test after it.
    if (!SocketAtivo()) {
        principal::SelecionarLinhaAtual();
        j->BOT_LIGADO->setEnabled(true);
        if (!SocketAtivo()) {
            // ComunicacaoDesligada is 0 at this point, so the handler takes its switch-off branch
            // and does not try to start another run.
            j->BOT_DESLIGADOClick();   // switches off
            return;
        }
        j->DefinirPainelStatus(1, QStringLiteral("Conectado"));
    }
    j->BOT_LIGADO->setEnabled(true);
    // The unit id the current device's row registers, its row the register's current one.
    if (DataModule1 && DataModule1->Tablemedidor && DataModule1->Tablemedidor->RecordCount() > 0) {
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(DataModule1->Tablemedidor);
        // Serial number and IP must both match. If the table stands on another device's row, the
        // current unit ids stay as they are.
        if (linha.NSerie == NSerieAtual && linha.IPClient == IPAtual)
            AtualizarAtual([&linha](Dispositivo& d) { d.Endereco = d.EnderecoCadastro = linha.EndModbus; });
    }

    // For these models the grouping window is restarted and the device probed before the ratios
    // are read.
    if (ModeloAnalisadorNG(ModeloAtual) || ModeloAtual == 176) {
        if (FormAgrupAgreg) {
            FormAgrupAgreg->mnuReiniciar_QEnergiaClick();
            FormAgrupAgreg->ReiniciarTHDeHarmonicos();
        }
        Bombear();
        // A one-register read tells whether the device answers at its unit id.
        uint8_t b[16] = {};
        const int registro = 40007 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
        // A refused request is not treated as a silent device: it brings up no message and does
        // not end the run.
        if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), registro, 1, b, sizeof b) != 1 &&
            !RequisicaoRecusada()) {
            // After a failed probe the function still goes on to the ratios. The changed
            // EstadoLeitura takes effect later, through continuo or the first check in Passo.
            plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Falha na Comunicação!"),
                                 plataforma::Icone::Aviso);
            // A window closed meanwhile has already ended the run.
            if (EstadoLeitura == kLeituraEmLaco)
                EstadoLeitura = kLeituraSemComunicacao;
        }
    }

    // The ratios; a failed read (already shown) ends the run, the switch shown off.
    const std::optional<RelacoesLidas> relacoes = LerRelacoes();
    if (!relacoes) {
        if (EstadoLeitura == kLeituraEmLaco)
            EstadoLeitura = kLeituraSemComunicacao;
        MostrarDesligado();
        return;
    }
    j->EditTP->setText(relacoes->TP);
    j->EditTC->setText(relacoes->TC);
    j->EditKE->setText(relacoes->KE);
    j->EditTL->setText(relacoes->TL);
    j->EditTI->setText(relacoes->TI);
    ConfiguraEntradasSaidas(j);

    // The newer families have loops of their own; none of their devices falls into the
    // classic passes.
    if (ModeloSerie242(ModeloAtual)) {
        // Passo does the same for the classic models. These families run their own loop before
        // Passo is reached, so the restart has to be consumed here.
        if (ReiniciarMinMaxPC == 1) {
            std::fill(std::begin(PrimeiroMinMax), std::end(PrimeiroMinMax), uint8_t(1));
            ReiniciarMinMaxPC = 0;
        }
        // False when the probe above, or a stop in the meantime, has already taken the state out
        // of kLeituraEmLaco. The family's reader is still called then, but told not to run
        // continuously.
        const bool continuo = EstadoLeitura == kLeituraEmLaco;
        if (ModeloFamiliaTavik(ModeloAtual))
            LerMedicoesTavik(j, continuo);
        else if (ModeloFamiliaLumbra(ModeloAtual))
            LerMedicoesLumbra(j, continuo);
        else if (ModeloLumbraDC(ModeloAtual))
            LerMedicoesLumbraDC(j, continuo);
        SemReordenar = 85;
        // Once the family's loop has returned, the state must not remain kLeituraEmLaco, or Passo
        // would start classic passes on a device that has none. A kLeituraSair set by closing the
        // window is kept.
        if (EstadoLeitura == kLeituraEmLaco)
            EstadoLeitura = kLeituraSemComunicacao;
    }

    // Passo does the whole work in its call. After one of the newer families' loops it runs once,
    // fails its first check and only brings the display to its final state.
    while (Passo()) {
    }
}

// One pass; false once the run has ended.
bool Execucao::Passo() {
    // Each pass starts from 85 and OrdemFloatDispositivo then settles the value for the device, so
    // nothing carries over from an earlier pass or another loop.
    SemReordenar = 85;
    Bombear();
    // This exit also writes the connection status to the panel, through ExibicaoFinal. The exits
    // further down leave the switch to Cauda alone.
    if (Parar()) {
        ExibicaoFinal();
        Cauda();
        return false;
    }
    // There is no return here: the pass goes on to the Parar() check after the float order, which
    // finds the changed state and ends the run.
    if (AbortarEspera == 1 && !SocketAtivo()) {
        EstadoLeitura = kLeituraSemComunicacao;
        j_->DefinirPainelStatus(1, QStringLiteral("Desconectado"));
        Conexao().ClientSocket->close();
    }

    Piscar();
    uint8_t id[64] = {};
    // The version is the third byte of a four-byte answer, in tenths: 23 is shown as 2.3. With an
    // answer of another length the field is emptied, so it never shows the version of a previous
    // device.
    if (LerSlaveId(static_cast<uint8_t>(EnderecoCadastro), id, sizeof id) == 4)
        j_->EditVersao->setText(DecimalParaPonto(TextoDecimal(id[2] * 0.1, 1)));
    else
        j_->EditVersao->clear();
    Bombear();

    // Comes before the first block of floats in the pass, since it settles SemReordenar and
    // OrdemFloat. It returns nothing; a failed read shows only in EstadoLeitura, so the check that
    // follows is needed.
    OrdemFloatDispositivo();
    if (Parar()) {
        Cauda();
        return false;
    }
    if (ModeloAtual == 176) {
        LeMinMaxAC(j_);
        if (Parar()) {
            Cauda();
            return false;
        }
    }

    Piscar();
    Bombear();
    if (Parar()) {
        Cauda();
        return false;
    }

    // While the device's own minima and maxima are shown, a pass carries out only their reset.
    if (plataforma::Visivel(FormMinMax)) {
        LeMinMax();
        if (PedidosTelaLeitura.ZerarMinMax == 1) {
            plataforma::CursorEspera(true);
            // The request is dropped before the command is sent, so it is carried out once even if
            // the sending fails.
            PedidosTelaLeitura.ZerarMinMax = 0;
            if (!EnviarZerarMinMax(j_, true)) {
                // The run ends here: the switch never shows polling while nothing polls.
                if (EstadoLeitura == kLeituraEmLaco)
                    EstadoLeitura = kLeituraSemComunicacao;
                MostrarDesligado();
                return false;
            }
            plataforma::CursorEspera(false);
        }
        // Ends the pass early but not the run: the next call of Passo starts again from the top
        // and looks anew at whether FormMinMax is visible.
        return true;
    }

    // The grouping window's titles follow the device's connection type.
    if (ModeloAnalisadorNG(ModeloAtual) && FormAgrupAgreg)
        FormAgrupAgreg->PreencheTitulosAgrupAgreg(TipoLigacao);

    Bombear();
    Piscar();
    if (Parar()) {
        Cauda();
        return false;
    }
    // Stands before the first block that feeds the minima and maxima, so the restart covers the
    // whole pass. While FormMinMax is visible this point is not reached and the request stays
    // pending.
    if (ReiniciarMinMaxPC == 1) {
        std::fill(std::begin(PrimeiroMinMax), std::end(PrimeiroMinMax), uint8_t(1));
        ReiniciarMinMaxPC = 0;
    }

    // Instantaneous values are read only while their tab is in front, which keeps the other tabs'
    // passes shorter. Model 176 has a reader of its own in the branch below.
    if (j_->PageControl1->currentWidget() == j_->TabSheetInstantaneos && ModeloAtual != 176) {
        Instantaneos();
        if (Parar()) {
            Cauda();
            return false;
        }
    } else if (j_->PageControl1->currentWidget() == j_->TabSheetInstantaneos) {
        LeInstantaneosModelo176(j_, TipoLigacao);
        Bombear();
    }

    Piscar();
    if (Parar()) {
        Cauda();
        return false;
    }
    if ((ModeloAtual >= 144 && ModeloAtual <= 152) || ModeloAnalisadorNG(ModeloAtual) || ModeloAtual == 176) {
        TemperaturaEEntradas();
        Piscar();
        if (Parar()) {
            Cauda();
            return false;
        }
    }

    if ((ModeloAtual >= 144 && ModeloAtual <= 152) || ModeloAnalisadorNG(ModeloAtual) || ModeloAtual == 176) {
        if (!TensoesLinhaTHDMaximos()) {
            Cauda();
            return false;
        }
    }
    if (!EnergiasEDemandas()) {
        Cauda();
        return false;
    }
    const int m = ModeloAtual;
    // energiasLidas_ is renewed in each pass that gets here, so one failed energy block costs the
    // grouping reads of that pass and no more.
    if (energiasLidas_ && ((m >= 144 && m <= 152) || Em(m, {116, 128, 160, 161, 176})))
        AgrupamentosEAgregacoes();
    if (!EntradasSaidasDigitais()) {
        Cauda();
        return false;
    }
    // Besides the readings, Horimetro serves the request to reset the hour meter, so that request
    // waits until this tab is in front.
    if (m == 176 && FirmwareAtual >= 64 && j_->PageControl1->currentWidget() == j_->TabSheetHorimetro)
        Horimetro();
    // The test is whether the tab is visible in the tab bar, not whether it is the current one:
    // partial consumption is read even while another tab is in front.
    if (j_->PageControl1->isTabVisible(j_->PageControl1->indexOf(j_->TabSheetConsumo)))
        LeConsumoParcial(j_);
    StatusMedidor();
    Partidas();
    // FormMinMax was not visible near the start of the pass, or the pass would have ended there.
    // It can have been opened since, by events handled between the blocks.
    if (plataforma::Visivel(FormMinMax))
        LeMinMax();
    else if (plataforma::Visivel(FormMinMax_Harm) || plataforma::Visivel(FormMinMax_NG))
        LeMinMaxNG(j_);

    Bombear();
    if (Parar()) {
        Cauda();
        return false;
    }
    return true;
}

// Reads three independent blocks: line voltages, THD, maxima. A block that fails leaves its fields
// as they were and the next one is still tried; false means only that Parar() was met.
bool Execucao::TensoesLinhaTHDMaximos() {
    using T = TFormPomekLer;
    const int m = ModeloAtual;
    const int tl = TipoLigacao;
    const bool ng = ModeloAnalisadorNG(m) || m == 176;
    Piscar();
    if (Parar())
        return false;
    // Six registers are three floats here. The THD block further down also has six, but holds one
    // 16-bit integer in each.
    if (Ler(tabela_.UFF, 6) == 6) {
        const Elemento linhas[] = {{&T::EditUFF1, &T::LabelUFF1, "V", 26, 1, 5},
                                   {&T::EditUFF2, &T::LabelUFF2, "V", 27, 1, 6},
                                   {&T::EditUFF3, &T::LabelUFF3, "V", 28, 1, 7}};
        // Types 0 and 5 show line voltages on any model, 48 and 49 only on the analysers and the
        // 176. With other types the three fields are cleared.
        const bool mostra = Em(tl, {0, 5}) || (ng && Em(tl, {48, 49}));
        for (int k = 0; k < 3; ++k)
            mostra ? Mostrar(k, linhas[k]) : Apagar(linhas[k]);
    }

    Piscar();
    if (Parar())
        return false;
    if (Ler(tabela_.THD, 6) == 6) {
        const struct {
            Elemento e;
            bool mostra;
            bool corrente;
        } thd[] = {
            {{&T::EditTHDU1, &T::LabelTHDU1, "%", 29, 6, 14}, tl != 4, false},
            {{&T::EditTHDU2, &T::LabelTHDU2, "%", 30, 6, 15}, Em(tl, {0, 4, 5, 48, 49, 80}), false},
            {{&T::EditTHDU3, &T::LabelTHDU3, "%", 31, 6, 16}, Em(tl, {0, 1, 5, 17, 48, 49, 80}), false},
            {{&T::EditTHDI1, &T::LabelTHDI1, "%", 32, 6, 17}, true, true},
            {{&T::EditTHDI2, &T::LabelTHDI2, "%", 33, 6, 18}, Em(tl, {0, 4, 5, 48, 49}), true},
            {{&T::EditTHDI3, &T::LabelTHDI3, "%", 34, 6, 19}, Em(tl, {0, 1, 4, 5, 17, 48, 49, 80}), true},
        };
        // The current THD of the voltage-only variants, but 161 with sub-model 50, is not shown.
        const bool semCorrente = VarianteSoTensao(m, VersaoAtual) && !(m == 161 && VersaoAtual == 50);
        // The integer's scale depends on the family: a raw 523 is 5.23 % on the analysers and the
        // 176, and 52.30 % on the others.
        const double escala = ng ? 0.01 : 0.1;
        for (int k = 0; k < 6; ++k) {
            const auto& t = thd[k];
            // Two reasons lead to a blank: the connection type does not have this phase, or the
            // value is a current's THD on a variant that does not show it.
            if (!t.mostra || (t.corrente && semCorrente)) {
                Apagar(t.e);
                continue;
            }
            // One register per value, so k advances two bytes: k = 4 reads bytes 8 and 9.
            // ValorMinMax must be set before Alimentar, which takes the value from there.
            ValorMinMax = float(LerInt16BE(buffer_ + 2 * k) * escala);
            (j_->*t.e.edit)->setText(TextoDecimal(ValorMinMax, 2));
            Alimentar(t.e);
        }
    }

    Piscar();
    if (Parar())
        return false;
    // Index -1 makes Alimentar skip both maxima, so the cell 0, 0 given here is not used by it.
    const Elemento umax{&T::EditUMax0, &T::LabelUMax0, "V", -1, 0, 0};
    const Elemento imax{&T::EditIMax0, &T::LabelIMax0, "A", -1, 0, 0};
    if (!ng) {
        // One read brings both floats, voltage first and current second, hence positions 0 and 1.
        if (Ler(30091, 4) == 4) {
            Mostrar(0, umax);
            Mostrar(1, imax);
        }
    } else if (tl == 2) {
        j_->EditUMax0->clear();
        j_->EditIMax0->clear();
    } else {
        // In this family a maximum lies 2000 registers above the three-phase value it belongs to.
        // The two are read separately, and each Ler refills the buffer from the start, so both are
        // at position 0.
        if (Ler(tabela_.U0 + 2000, 2) == 2)
            Mostrar(0, umax);
        if (VarianteSoTensao(m, VersaoAtual))
            j_->EditIMax0->clear();
        else if (Ler(tabela_.I0 + 2000, 2) == 2)
            Mostrar(0, imax);
    }
    return true;
}

// One energy or demand: the base unit from 1 up, the small one (×1000) below.
bool Execucao::Energia(int byte, QLineEdit* edit, QLabel* rotulo, const char* base, const char* pequena,
                       int linhaPeriodo, bool variante) {
    // byte is an offset into buffer_, not a value number: 12 is the fourth float. The result tells
    // only whether the run goes on, so callers must leave at once on false.
    const ValorComUnidade v = EnergiaComUnidade(LerFloat(buffer_ + byte), base, pequena);
    const QString& texto = v.texto;
    const QString& unidade = v.unidade;
    rotulo->setText(unidade);
    // A voltage-only variant has the field emptied but keeps its unit label, and the period grid
    // below still receives the text.
    if (variante)
        edit->clear();
    else
        edit->setText(texto);
    // Row 0 stands for "not in the period window": apparent demands and energy deltas pass 0. The
    // unit goes to column 10 and the number to column 9.
    if (linhaPeriodo > 0 && ModeloPeriodosP1P2(ModeloAtual, VersaoAtual) && FormPeriodo) {
        FormPeriodo->StringGridP1P2->SetCells(10, linhaPeriodo, unidade);
        FormPeriodo->StringGridP1P2->SetCells(9, linhaPeriodo, texto);
    }
    Piscar();
    return !Parar();
}

// Reads the energies with the active demands, then the apparent demands and neutral current, then
// the deltas of the 176. The apparent demands and neutral current are tried only if the first
// block came complete. False means the run has ended, not that a read failed.
bool Execucao::EnergiasEDemandas() {
    using T = TFormPomekLer;
    const int m = ModeloAtual;
    const bool variante = VarianteSoTensao(m, VersaoAtual);
    Piscar();
    if (Parar())
        return false;
    // The energies the device keeps, then (with all four) its active demands, but on the 114.
    const int energias = EnergiasClassicas(m);
    // Two registers per value. With four energies that is 8 registers, bytes 0 to 15, and the two
    // demands add 4 more, bytes 16 to 23, making 12; model 114 stops at 8.
    const int quantidade = energias < 4 ? 2 * energias : m == 114 ? 8 : 12;
    j_->DefinirPainelStatus(0, QStringLiteral("Lendo energias e demandas"));
    bool lidas = Ler(tabela_.Energias, quantidade) == quantidade;
    energiasLidas_ = lidas;
    if (lidas) {
        TFormPomekLer* j = j_;
        if (!Energia(0, j->EditEAP, j->LabelEAPuni, "kWh", "Wh", 1, variante))
            return false;
        if (energias > 1) {
            if (!Energia(4, j->EditERP, j->LabelERPuni, "kVArh", "VArh", 2, variante))
                return false;
            if (energias > 2) {
                if (!Energia(8, j->EditEAN, j->LabelEANuni, "kWh", "Wh", 3, variante) ||
                    !Energia(12, j->EditERN, j->LabelERNuni, "kVArh", "VArh", 4, variante))
                    return false;
            }
            // Models 114 and 96 have their demand fields emptied. For the others, EditDA takes the
            // second demand at byte 20 and EditDAM the first at byte 16, the reverse of the order
            // in the block.
            if (m == 114 || m == 96) {
                j->EditDA->clear();
                j->EditDAM->clear();
            } else if (!Energia(20, j->EditDA, j->LabelDAuni, "kW", "W", 6, variante) ||
                       !Energia(16, j->EditDAM, j->LabelDAMuni, "kW", "W", 5, variante)) {
                return false;
            }
        }
    }

    const bool aparente = (m >= 144 && m <= 152) || Em(m, {116, 128, 160, 161, 176});
    if (lidas && aparente) {
        // Models 144 to 152 are asked for six registers, the others for four, and the block counts
        // only if it comes complete. Just the first two floats, bytes 0 to 7, are shown.
        const int n = Em(m, {116, 128, 160, 161, 176}) ? 4 : 6;
        if (Ler(tabela_.DemandaAparente, n) == n) {
            if (!Energia(4, j_->EditDS, j_->LabelDSuni, "kVA", "VA", 0, variante) ||
                !Energia(0, j_->EditDSM, j_->LabelDSMuni, "kVA", "VA", 0, variante))
                return false;
        }
        if (ModeloComNeutro(m, VersaoAtual, FirmwareAtual)) {
            const Elemento neutro{&T::EditINeutro, &T::LabelINeutro, "A", 35, 1, 12};
            if (Ler(tabela_.Neutro, 2) == 2) {
                // The neutral current is shown for connection type 0 alone. Other types clear the
                // field and its grid row, so no value remains from an earlier type.
                if (TipoLigacao == 0)
                    Mostrar(0, neutro);
                else
                    Apagar(neutro);
            }
            Piscar();
            if (Parar())
                return false;
        }
    }

    // Energy deltas of model 176.
    if (m == 176 && FirmwareAtual >= 71) {
        j_->DefinirPainelStatus(0, QStringLiteral("Lendo deltas de energias"));
        // Eight registers, four floats at bytes 0, 4, 8 and 12. Row 0 keeps them out of the period
        // window, and they are not blanked on any variant.
        if (Ler(30301, 8) == 8) {
            TFormPomekLer* j = j_;
            if (!Energia(0, j->EditEADP, j->LabelEADPUni, "kWh", "Wh", 0, false) ||
                !Energia(4, j->EditERDP, j->LabelERDPUni, "kVArh", "VArh", 0, false) ||
                !Energia(8, j->EditEADN, j->LabelEADNUni, "kWh", "Wh", 0, false) ||
                !Energia(12, j->EditERDN, j->LabelERDNUni, "kVArh", "VArh", 0, false))
                return false;
        }
    }
    return true;
}

// Finds out in which order the device sends the bytes of a float, stores it in SemReordenar and
// OrdemFloat and shows it in the four sequence fields. On failure it sets EstadoLeitura and leaves
// the fields alone.
void Execucao::OrdemFloatDispositivo() {
    bool item45 = false;
    // For this one variant the register also depends on parameter 45, which is asked for by serial
    // number. If that read fails, item45 stays false and the choice is made as if the parameter
    // were absent.
    if (ModeloAtual == 151 && FirmwareAtual >= 20 && VersaoAtual == 255) {
        uint8_t b[16] = {};
        item45 = ReqLerParametroPorSerie(static_cast<uint32_t>(NSerieAtual), 45, 1, b, sizeof b) == 1;
    }
    const int registro = RegistroOrdemFloatLeitura(ModeloAtual, VersaoAtual, FirmwareAtual, item45);
    QLineEdit* const edits[] = {j_->EditSeqPFloat1, j_->EditSeqPFloat2, j_->EditSeqPFloat3, j_->EditSeqPFloat4};
    // Register 0 means there is nothing to ask: the fixed order F2, F1, F0, EXP is shown and no
    // request is sent.
    if (registro == 0) {
        SemReordenar = 85;
        const char* const textos[] = {"F2", "F1", "F0", "EXP"};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(QString::fromLatin1(textos[i]));
        return;
    }
    uint8_t b[16] = {};
    const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, 1, b, sizeof b);
    // Tested before the result is judged, so that a stop during the read keeps its own state: a
    // kLeituraSair must not become kLeituraSemComunicacao.
    if (Parar())
        return;
    // The bytes 0x32 0x10 give SemReordenar its value 85, the same as when there is no register;
    // any other pair gives 0.
    if (r != 1)
        EstadoLeitura = kLeituraSemComunicacao;
    else
        SemReordenar = (b[0] == 0x32 && b[1] == 0x10) ? 85 : 0;
    Bombear();
    if (Parar())
        return;
    // Not reached after a failed read, because the state set above makes the preceding check
    // return. OrdemFloat therefore keeps the last order really read.
    OrdemFloat[0] = b[0];
    OrdemFloat[1] = b[1];
    // Each half byte describes one position: 0x32 0x10 splits into 3, 2, 1, 0, for the first to
    // the fourth field.
    const int nibbles[] = {b[0] >> 4, b[0] & 0x0F, b[1] >> 4, b[1] & 0x0F};
    for (int i = 0; i < 4; ++i) {
        const QString texto = TextoOrdemFloat(nibbles[i]);
        // A half byte for which TextoOrdemFloat has no text leaves its field unchanged.
        if (!texto.isEmpty())
            edits[i]->setText(texto);
    }
}

// Reads the six three-phase blocks, the six single values and the frequency. It returns early when
// the run stops, without a result, so Passo has to check Parar() after it.
void Execucao::Instantaneos() {
    using T = TFormPomekLer;
    using V = ValorInstantaneo;
    const int tl = TipoLigacao;
    const int m = ModeloAtual;
    const bool soTensao = VarianteSoTensao(m, VersaoAtual);
    j_->DefinirPainelStatus(0, QStringLiteral("Lendo medições instantâneas"));

    // Three-value blocks: register, elements, gates, blanked on the voltage-only variants.
    struct Trio {
        int registro;
        Elemento e[3];
        V gate[3];
        bool corrente;   // blanked on the voltage-only variants
        int casas;       // 0: with unit label; otherwise the power factor's decimals
    };
    // The blocks are read in table order. Indices 0 to 17 are used here, 18 to 25 and 36 to 37 for
    // the single values, frequency and temperature, and 26 to 35 for line voltages, THD and
    // neutral. No index or grid cell occurs twice among them; a new element needs a free one of
    // each.
    const Trio trios[] = {
        {tabela_.UFN,
         {{&T::EditUFN1, &T::LabelUFN1, "V", 0, 1, 1}, {&T::EditUFN2, &T::LabelUFN2, "V", 1, 1, 2},
          {&T::EditUFN3, &T::LabelUFN3, "V", 2, 1, 3}},
         {V::U1, V::U2, V::U3}, false, 0},
        {tabela_.I,
         {{&T::EditI1, &T::LabelI1, "A", 3, 1, 8}, {&T::EditI2, &T::LabelI2, "A", 4, 1, 9},
          {&T::EditI3, &T::LabelI3, "A", 5, 1, 10}},
         {V::I1, V::I2, V::I3}, true, 0},
        {tabela_.P,
         {{&T::EditP1, &T::LabelP1, "W", 6, 1, 16}, {&T::EditP2, &T::LabelP2, "W", 7, 1, 17},
          {&T::EditP3, &T::LabelP3, "W", 8, 1, 18}},
         {V::PQSF1, V::PQSF2, V::PQSF3}, true, 0},
        {tabela_.Q,
         {{&T::EditQ1, &T::LabelQ1, "VAr", 9, 6, 1}, {&T::EditQ2, &T::LabelQ2, "VAr", 10, 6, 2},
          {&T::EditQ3, &T::LabelQ3, "VAr", 11, 6, 3}},
         {V::PQSF1, V::PQSF2, V::PQSF3}, true, 0},
        {tabela_.S,
         {{&T::EditS1, &T::LabelS1, "VA", 12, 6, 5}, {&T::EditS2, &T::LabelS2, "VA", 13, 6, 6},
          {&T::EditS3, &T::LabelS3, "VA", 14, 6, 7}},
         {V::PQSF1, V::PQSF2, V::PQSF3}, true, 0},
        {tabela_.FP,
         {{&T::EditPF1, nullptr, "", 15, 6, 9}, {&T::EditPF2, nullptr, "", 16, 6, 10},
          {&T::EditPF3, nullptr, "", 17, 6, 11}},
         {V::PQSF1, V::PQSF2, V::PQSF3}, true, kCasasFP},
    };
    // Only the first block, the phase voltages, decides whether the device is answering. A later
    // block that fails leaves its old texts and the reading goes on.
    bool primeiro = true;
    for (const Trio& t : trios) {
        if (Ler(t.registro, 6) == 6) {
            for (int k = 0; k < 3; ++k) {
                if (!MostraValorInstantaneo(t.gate[k], tl, m))
                    Apagar(t.e[k]);
                else if (t.casas)
                    MostrarCasas(k, t.e[k], t.casas);
                else
                    Mostrar(k, t.e[k]);
            }
            // Placed after the loop over the phases so that it overrides the gates: on a
            // voltage-only variant these fields end up blank whatever the connection type allows.
            if (t.corrente && soTensao)
                for (const Elemento& e : t.e)
                    Apagar(e);
        } else if (primeiro && EstadoLeitura == kLeituraEmLaco) {
            // Without the first block the run ends (a window closed meanwhile has ended it).
            EstadoLeitura = kLeituraSemComunicacao;
        }
        primeiro = false;
        Piscar();
        if (Parar())
            return;
    }

    // The three-phase values, one register pair each.
    struct Unico {
        int registro;
        Elemento e;
        bool corrente;
        int casas;
    };
    // Each value is read on its own, so each is at position 0 of the buffer. A failed read skips
    // just that value.
    const Unico unicos[] = {
        {tabela_.U0, {&T::EditUFN0, &T::LabelUFN0, "V", 18, 1, 4}, false, 0},
        {tabela_.I0, {&T::EditI0, &T::LabelI0, "A", 19, 1, 11}, true, 0},
        {tabela_.P0, {&T::EditP0, &T::LabelP0, "W", 20, 1, 19}, true, 0},
        {tabela_.FP0, {&T::EditPF0, nullptr, "", 21, 6, 12}, true, kCasasFP},
        {tabela_.S0, {&T::EditS0, &T::LabelS0, "VA", 22, 6, 8}, true, 0},
        {tabela_.Q0, {&T::EditQ0, &T::LabelQ0, "VAr", 23, 6, 4}, true, 0},
    };
    for (const Unico& u : unicos) {
        if (Ler(u.registro, 2) == 2) {
            // corrente does two jobs here: it selects the gate, V::Trifasico instead of V::U0, and
            // it marks the value for blanking on the voltage-only variants.
            if (!MostraValorInstantaneo(u.corrente ? V::Trifasico : V::U0, tl, m))
                Apagar(u.e);
            else if (u.casas)
                MostrarCasas(0, u.e, u.casas);
            else
                Mostrar(0, u.e);
            if (u.corrente && soTensao)
                Apagar(u.e);
        }
        Piscar();
        if (Parar())
            return;
    }

    // Frequency; the analysers also give phases 2 and 3, kept only in the computed minima and maxima.
    const bool ng = ModeloAnalisadorNG(m);
    // One float for most models, three for the analysers. An analyser that does not deliver all
    // six registers shows no new frequency at all, not even the first.
    const int quantidade = ng ? 6 : 2;
    if (Ler(tabela_.F, quantidade) == quantidade) {
        MostrarCasas(0, {&T::EditF0, nullptr, "", 24, 1, 13}, kCasasF);
        if (ng) {
            // k is the phase's position in the block. Connection type 1 has the third phase but
            // not the second, as in the THD table, so its row 14 is cleared and row 15 is fed.
            const struct {
                int k, indice, linha;
                bool mostra;
            } fases[] = {{1, 36, 14, Em(tl, {0, 48, 49})}, {2, 37, 15, Em(tl, {0, 1, 48, 49})}};
            for (const auto& f : fases) {
                if (f.mostra) {
                    ValorMinMax = Valor(f.k);
                    if (plataforma::Visivel(FormDelta))
                        MostraValorMinMax(j_, ValorMinMax, f.indice, 1, f.linha);
                } else if (TStringGrid* g = Grade()) {
                    // These phases have no field in the window, so Apagar cannot be used and the
                    // row's three value cells are emptied directly.
                    for (int c = 1; c <= 3; ++c)
                        g->SetCells(c, f.linha, QString());
                }
            }
        }
    }
    Piscar();
}

// Three cases: the analysers have the temperature field emptied, the 176 is asked only for what
// its resource flags announce, and the remaining models have their temperature at 30069.
void Execucao::TemperaturaEEntradas() {
    using T = TFormPomekLer;
    const Elemento temperatura{&T::EditTMP, nullptr, "", 25, 6, 13};
    if (ModeloAnalisadorNG(ModeloAtual)) {
        j_->EditTMP->clear();
        return;
    }
    if (ModeloAtual == 176) {
        // The flag is tested first, so a device without the sensor is not asked for the register.
        if (RecursosDispositivo[recurso::kTemperatura] != 0 && Ler(39001, 2) == 2)
            MostrarCasas(0, temperatura, 1);
        // Both analog inputs are multiplied by their own scale factor and shown with one decimal.
        // They have no element and so do not enter the computed minima and maxima.
        if (RecursosDispositivo[recurso::kEntradasAnalogicas] != 0) {
            if (Ler(39021, 2) == 2)
                j_->EditEA1->setText(TextoDecimal(double(Valor(0)) * EscalaEA1, 1));
            if (Ler(39025, 2) == 2)
                j_->EditEA2->setText(TextoDecimal(double(Valor(0)) * EscalaEA2, 1));
        }
        return;
    }
    if (Ler(30069, 2) == 2)
        MostrarCasas(0, temperatura, 1);
}

// Serves the grouping window: power quality first, then the blocks ticked in the selection window.
// The readers share the flag PrimeiraLeituraAgrupAgreg and the GradeAgrupAgreg globals, so the
// order of assignment and call matters throughout.
void Execucao::AgrupamentosEAgregacoes() {
    TFormAgrupAgreg* f = FormAgrupAgreg;
    if (!f)
        return;
    // A zero register means the model has no power quality block, whatever the menu item says.
    const bool qualidade = f->mnuLer_QEnergia->isChecked() && tabela_.QualidadeEnergia;
    // Returns without touching ReiniciarAgrupAgreg, so a restart asked for while nothing is being
    // read stays pending until a pass reads something.
    if (!qualidade && !LerAgrupAgreg)
        return;
    // A restart asked for before the pass seeds every block the pass reads, power quality
    // and grouping alike; it ends after the last of them.
    if (ReiniciarAgrupAgreg)
        PrimeiraLeituraAgrupAgreg = 1;
    // Must be called on every way out after this point, or the following passes would seed again.
    // ReiniciarAgrupAgreg is cleared only if this pass did the seeding; a request that arrives in
    // the middle of an ordinary pass is kept for the next one.
    const auto encerrarRestart = [&] {
        if (PrimeiraLeituraAgrupAgreg) {
            plataforma::Esperar(500);
            ReiniciarAgrupAgreg = 0;
        }
        PrimeiraLeituraAgrupAgreg = 0;
        Piscar();
    };
    const auto unidade = static_cast<uint8_t>(EnderecoCadastro);

    // Power quality.
    if (qualidade) {
        GradeAgrupAgreg1 = f->StringGridQEnergia;
        GradeAgrupAgreg2 = f->StringGridQEnergiaHorario;
        float valores[7] = {};
        // Seven values go to rows 1 to 7, value i to row i + 1. If the read fails the grids keep
        // what they show.
        if (LerQualidadeEnergia(unidade, valores, tabela_.QualidadeEnergia))
            for (int i = 0; i < 7; ++i)
                MostrarValorQualidadeEnergia(i, valores[i], PrimeiraLeituraAgrupAgreg, 1, i + 1,
                                             f->StringGridQEnergia, f->StringGridQEnergiaHorario);
        Piscar();
    }

    // Power quality alone was wanted, so the restart ends here instead of after the views.
    if (!LerAgrupAgreg) {
        encerrarRestart();
        return;
    }
    QDateTime agora;
    if (tabela_.DataHora && LerDataHoraBCD(unidade, tabela_.DataHora, agora))
        f->DefinirPainelStatusBar2(5, agora.toString(QStringLiteral("dd/MM/yy hh:mm:ss")));
    Piscar();

    TFormSelReg_THDHarmonicos* sel = FormSelReg_THDHarmonicos;
    // The tick boxes live in the selection window; without it there is no choice to follow.
    if (!sel) {
        encerrarRestart();
        return;
    }
    const auto marcada = [](QCheckBox* c) { return c && c->isChecked(); };
    const uint8_t& primeiro = PrimeiraLeituraAgrupAgreg;
    float thd[6] = {};
    if (marcada(sel->CheckBoxTHDs)) {
        GradeAgrupAgreg1 = f->StringGridTHD;
        if (LerTHDs(unidade, thd))
            for (int i = 0; i < 6; ++i)
                MostrarValorTHD(i, thd[i], primeiro, 1, i + 1);
        Piscar();
    }
    if (marcada(sel->CheckBoxTHDAgrupamento)) {
        GradeAgrupAgreg1 = f->StringGridTHD_Grupo_SubGrupo;
        GradeAgrupAgreg2 = f->StringGridTHD_Grupo_SubGrupoHorario;
        if (LerTHDAgrupamento(unidade, thd))
            for (int i = 0; i < 6; ++i)
                MostrarValorTHDAgrupamento(i, thd[i], primeiro, 1, i + 1);
        Piscar();
    }
    // Harmonic groups, then the aggregations: 150/180 cycles, 10 minutes (no time grids, then
    // their time stamps), 2 hours, each view into its own grids.
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        // The THD views were served above with readers of their own, so the table's entries for
        // them are passed over here.
        if (v.familia == FamiliaVista::THD || !marcada(sel->*v.caixa))
            continue;
        // The readers called below are not passed a grid. The targets of the view are put into the
        // globals first, with null for a time grid the view does not have.
        GradeAgrupAgreg1 = f->*v.valor;
        GradeAgrupAgreg3 = v.horario ? f->*v.horario : nullptr;
        // Harmonic groups need one register and end here. The aggregations below need two
        // registers per phase, a common one and the summary grids as well.
        if (!FamiliaAgregacao(v.familia)) {
            if (tabela_.Harmonicos[v.seletor])
                LerHarmonicosFase(unidade, tabela_.Harmonicos[v.seletor], v.seletor, primeiro);
            Piscar();
            continue;
        }
        GradeAgrupAgreg2 = f->*v.resumo;
        GradeAgrupAgreg4 = v.horarioResumo ? f->*v.horarioResumo : nullptr;
        // fase counts from 1 and the tables from 0: phase 3 uses element 2.
        const int* registros = v.familia == FamiliaVista::Ciclos       ? tabela_.Ciclos[v.fase - 1]
                               : v.familia == FamiliaVista::DezMinutos ? tabela_.Dez[v.fase - 1]
                                                                       : tabela_.DuasHoras[v.fase - 1];
        const int comum = v.familia == FamiliaVista::Ciclos       ? tabela_.CiclosComum
                          : v.familia == FamiliaVista::DezMinutos ? tabela_.DezComum
                                                                  : tabela_.DuasHorasComum;
        // A view the device has no registers for is skipped, never asked at register 0.
        if (registros[0] && registros[1])
            LerAgregacaoFase(unidade, registros[0], registros[1], comum, v.seletor, primeiro);
        if (v.familia == FamiliaVista::DezMinutos)
            LerHorasAgregacao(unidade, 37985);
        Piscar();
    }
    encerrarRestart();
}

// indexOf gives -1 for a page that is not in the tab widget, so that is tested before the index is
// used.
bool Execucao::AbaAtiva(QWidget* aba) const {
    QTabWidget* p = j_->PageControl1;
    const int i = p->indexOf(aba);
    return i >= 0 && p->isTabVisible(i) && p->isTabEnabled(i) && p->currentIndex() == i;
}

// One beep for the whole group, then the same code in each field. The code is the result of the
// failed read, so it is zero or negative.
void Execucao::ErroCampos(std::initializer_list<QLineEdit*> edits, int codigo) {
    plataforma::Bip();
    for (QLineEdit* e : edits)
        e->setText(QStringLiteral("ERRO: %1").arg(codigo));
}

// While the tab is not in front nothing is read and true is returned, so the run goes on. Requests
// from the tab's buttons also wait until then, since they are served further down.
bool Execucao::EntradasSaidasDigitais() {
    if (!AbaAtiva(j_->TabSheetEntradasSaidas))
        return true;
    TFormPomekLer* j = j_;
    const int m = ModeloAtual;
    const int v = VersaoAtual;
    const auto unidade = static_cast<uint8_t>(EnderecoCadastro);
    // This variant has three inputs and one output, so the second output's field is left out both
    // when states are shown and when an error is.
    const bool tresEntradas = m == 146 && v == 19;
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Entradas e Saídas"));

    // States.
    const auto estado = [](QLineEdit* e, bool ligado) {
        e->setText(ligado ? QStringLiteral("LIGADA") : QStringLiteral("DESLIGADA"));
    };
    std::memset(buffer_, 0, sizeof buffer_);
    if (m == 176 && v == 3) {
        if (Ler(30111, 5) == 5) {
            QLineEdit* const edits[] = {j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado, j->EditSD1Estado,
                                        j->EditSD2Estado};
            // Here each state has a register of its own, high byte first, and the state is the
            // lowest bit: for k = 2 that is bit 0 of byte 5.
            for (int k = 0; k < 5; ++k)
                estado(edits[k], buffer_[2 * k + 1] & 1);
        }
    } else {
        const int n = tresEntradas || m == 176 ? 5 : 4;
        const int32_t r = LerDiscreteInputs(unidade, 10001, n, buffer_, sizeof buffer_);
        const uint8_t b = buffer_[0];
        if (r < 1) {
            if (tresEntradas)
                ErroCampos({j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado, j->EditSD1Estado}, r);
            else if (m == 176)
                ErroCampos({j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado, j->EditSD1Estado,
                            j->EditSD2Estado}, r);
            else
                ErroCampos({j->EditEDP1Estado, j->EditEDP2Estado, j->EditSD1Estado, j->EditSD2Estado}, r);
        } else {
            // The states come packed in one byte, first input in bit 0. On a 176, 0x15 means
            // inputs 1 and 3 and output 1 on, input 2 and output 2 off.
            estado(j->EditEDP1Estado, b & 0x01);
            estado(j->EditEDP2Estado, b & 0x02);
            estado(j->EditSD1Estado, b & 0x04);
            if (!tresEntradas)
                estado(j->EditSD2Estado, b & 0x08);
            // The third input comes after the two outputs, in bit 4, which is why five states are
            // asked for where it exists.
            if (tresEntradas || m == 176)
                estado(j->EditEDP3Estado, b & 0x10);
        }
    }
    Piscar();
    if (Parar())
        return false;

    // Counters.
    const int contador = m == 96 ? 30057 : 30095;
    // Two registers per counter: four for two counters, six for three.
    const int n = tresEntradas ? 6 : 4;
    const int32_t r = Ler(contador, n);
    if (r < 1) {
        if (tresEntradas)
            ErroCampos({j->EditEDP1Cont, j->EditEDP2Cont, j->EditEDP3Cont}, r);
        else
            ErroCampos({j->EditEDP1Cont, j->EditEDP2Cont}, r);
    } else {
        j->EditEDP1Cont->setText(TextoGeral(Valor(0)));
        j->EditEDP2Cont->setText(TextoGeral(Valor(1)));
        // The 176 has its third counter in a block of its own. That Ler overwrites the buffer, so
        // it may run only after the first two counters have been shown.
        if (tresEntradas)
            j->EditEDP3Cont->setText(TextoGeral(Valor(2)));
        else if (m == 176 && Ler(30099, 2) >= 1)
            j->EditEDP3Cont->setText(TextoGeral(Valor(0)));
    }
    Piscar();
    if (Parar())
        return false;

    // Requests of the tab's buttons, each served once whatever its result.
    for (const PedidoSaida& p : kPedidosSaidas) {
        if (!TomarPedido(p.pedido))
            continue;
        const int32_t w = EscreverPedido(unidade, p.coil, p.ligar);
        // A successful command puts its text in the field at once, without waiting for the states
        // to be read in the next pass.
        if (w == kFeito)
            (j->*p.edit)->setText(QString::fromLatin1(p.texto));
        else
            ErroPedidoLeitura(j, w, QString::fromUtf8(p.acao), p.sufixo);
    }

    // Pulse widths, in tenths of a second.
    if (m == 176 && (v == 3 || FirmwareAtual >= 64)) {
        QLineEdit* const pulsos[] = {j->EditEDP1Pulso, j->EditEDP2Pulso, j->EditEDP3Pulso};
        // One integer register per input: a raw 15 is shown as 1.5.
        const int32_t rp = Ler(30131, 3);
        if (rp < 1)
            ErroCampos({pulsos[0], pulsos[1], pulsos[2]}, rp);
        else
            for (int k = 0; k < 3; ++k)
                pulsos[k]->setText(TextoDecimal(LerInt16BE(buffer_ + 2 * k) * 0.1, 1));
    }
    return true;
}

// Shows load state and hours first, then serves a pending reset. The confirmation is waited for
// inside the pass, so polling stands still while the question is open.
void Execucao::Horimetro() {
    TFormPomekLer* j = j_;
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Horímetro"));
    if (Ler(30151, 1) < 1)
        j->EditCarga->setText(QStringLiteral("Erro leitura"));
    else
        j->EditCarga->setText(buffer_[1] & 1 ? QStringLiteral("Ligada") : QStringLiteral("Desligada"));
    if (Ler(30161, 2) < 1)
        j->EditHorimetro->setText(QStringLiteral("Erro leitura"));
    else
        j->EditHorimetro->setText(TextoDecimal(Valor(0), 2));
    // Taking the request clears it before the question is asked, so answering no drops it instead
    // of bringing the question back in each pass.
    if (!TomarPedido(&PedidosLeitura::ZerarHorimetro1))
        return;
    if (plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("O horímetro será zerado, deseja prosseguir?"),
                             plataforma::Icone::Aviso, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    plataforma::CursorEspera(true);
    const int32_t w = EscreverPedido(EnderecoCadastro, 62, 1);
    if (w == kFeito)
        j->EditHorimetro->setText(QStringLiteral("0.00"));
    else
        ErroPedidoLeitura(j, w, QStringLiteral("ao tentar zerar o horímetro"), 3);
    plataforma::CursorEspera(false);
}

// Most models give one status byte. The 176 has status registers, and which module register is
// read depends on firmware and the LoRa flag.
void Execucao::StatusMedidor() {
    TFormPomekLer* j = j_;
    const auto unidade = static_cast<uint8_t>(EnderecoCadastro);
    j->DefinirPainelStatus(0, QStringLiteral("Lendo status do medidor"));
    if (ModeloAtual != 176) {
        // A negative result is a failed read and leaves the list as it was; zero is a valid status
        // and brings the line for correct operation.
        const int32_t status = LerExceptionStatus(unidade);
        if (status >= 0)
            MostrarLinhasStatus(j->ListBoxStatusMedidor, LinhasStatus(TextoStatusMedidor, 1, uint8_t(status)),
                                status == 0, QStringLiteral("(000) - Funcionamente correto"));
        return;
    }
    // A status register: the low byte is group 1, the high byte group 2.
    const auto palavra = [&](int registro, QListWidget* lista, TextoStatus texto, bool comAlto) {
        if (Ler(registro, 1) != 1)
            return;
        // Registers arrive high byte first: 0x0102 gives alto 1 and baixo 2. Without comAlto the
        // high byte counts as 0, so it cannot suppress the line for correct operation.
        const uint8_t alto = comAlto ? buffer_[0] : 0;
        const uint8_t baixo = buffer_[1];
        QStringList linhas = LinhasStatus(texto, 1, baixo);
        if (comAlto)
            linhas += LinhasStatus(texto, 2, alto);
        MostrarLinhasStatus(lista, linhas, baixo == 0 && alto == 0, QStringLiteral("(000) - Funcionamento correto"));
    };
    palavra(33901, j->ListBoxStatusMedidor, TextoStatusMedidor, true);
    // Both variants write to the same list, ListBoxStatusModulo. The flag makes them exclude each
    // other, so one does not overwrite the lines of the other.
    const bool lora = RecursosDispositivo[recurso::kLora] != 0;
    if (FirmwareAtual >= 64 && !lora)
        palavra(33903, j->ListBoxStatusModulo, TextoStatusModulo, true);
    if (FirmwareAtual >= 81 && lora) {
        palavra(33904, j->ListBoxStatusModulo, TextoStatusLoRa, false);
        // The register holds the strength without its sign: 87 is shown as -87.
        if (Ler(33911, 1) == 1)
            j->EditRSSI->setText(QString::number(-int(LerInt16BE(buffer_))));
    }
}

// Asked for by serial number instead of unit id. Without a valid answer the field keeps its text.
void Execucao::Partidas() {
    uint16_t partidas = 0;
    uint8_t unidade = 0;
    if (LerPartidasPorSerie(static_cast<uint32_t>(NSerieAtual), partidas, unidade) == 1)
        j_->EditPartidas->setText(QString::number(partidas));
}

} // namespace

// One handler for both directions of the switch, decided by ComunicacaoDesligada. A run is started
// from here and stays on the stack while it handles events, so the click that switches off arrives
// as a nested call, changes the state and returns into the loop.
void TFormPomekLer::BOT_DESLIGADOClick() {
    if (ComunicacaoDesligada == 0) {
        // Switching off: the running loop leaves at its next check.
        MostrarChaveDesligada();
        ComunicacaoDesligada = 1;
        // A window being closed stays closed.
        if (EstadoLeitura != kLeituraSair)
            EstadoLeitura = kLeituraSemComunicacao;
        // The next run then starts its computed minima and maxima afresh instead of continuing
        // those from before the break.
        ReiniciarMinMaxPC = 1;
        DefinirPainelStatus(0, QString());
        // The loop returns after the request it is in: what is asked now waits for that.
        if (LacoNaLinha() && LacoNaLinha()->janela == this)
            LacoNaLinhaParando();
        return;
    }
    // A loop told to stop that has not returned yet (or any other loop on the stack): no
    // second one inside it; the switch stays as it is shown. Another window's loop answers
    // why. The polling holds the line until it is switched off and is for the device shown.
    const LacoEmCurso emCurso(
        "laço da janela de leitura",
        LacoDoOperador{.aviso = QStringLiteral("A leitura do dispositivo está em andamento. Desligue a comunicação "
                                               "ou feche a janela de leitura antes de usar este comando."),
                       .janela = this,
                       .doAtual = true});
    // None of the run's flags has been changed yet at this point, so a refusal can simply return
    // and leaves the loop already running undisturbed.
    if (emCurso.Recusado()) {
        RecusadoPeloLaco(BOT_DESLIGADO);
        return;
    }
    // Blocks until the run is over. emCurso has to live that long, since it registers this loop on
    // the line, and it is released only when this function returns.
    Execucao(this).Executar();
}
