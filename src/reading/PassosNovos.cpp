/*
 * Reads a device over Modbus one register block at a time and writes the decoded values into the
 * reading form's fields. Rodar drives it: a start callback runs once, then a list of steps is run
 * in order, once or in a loop, until a step returns false or EstadoLeitura leaves kLeituraEmLaco.
 * The Le functions are written as such steps: they fill a local Bloco, show it, and return false
 * on a failed read or a noticed stop. LeSequenciaVersao sets the global float word order, and
 * TipoLigacao decides which phase values are shown and which are cleared.
 */
#include "reading/PassosNovos.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/Relacoes.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "reading/BlocosLeitura.h"
#include "reading/Delta.h"
#include "reading/PomekLer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <cstring>

namespace passos {

namespace {

// Assembles the 32 bits with the first byte lowest, by shifts, so the result does not depend on
// the host's byte order.
uint32_t Bits(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// An energy, demand or current in the device's kilo unit: the base unit below 1.
void MostrarEnergia(QLineEdit* edit, QLabel* rotulo, float valor, const char* pequena, const char* grande) {
    // EnergiaComUnidade takes the large unit before the small one, the reverse of this function's
    // own parameters; swapping them would label values with the wrong unit.
    const ValorComUnidade v = EnergiaComUnidade(valor, grande, pequena);
    if (rotulo)
        rotulo->setText(v.unidade);
    edit->setText(v.texto);
}

// The units of an energy reader's row.
struct Unidades {
    const char *pequena, *grande;
};
constexpr Unidades kAtiva{"Wh", "kWh"}, kReativa{"VArh", "kVArh"}, kAparente{"VAh", "kVAh"};

} // namespace

// findChild gives null for an unknown name, and the edits are used without a test, so each name in
// the tables below must match an object name on the form exactly, including case.
QLineEdit* Edit(TFormPomekLer* j, const char* nome) { return j->findChild<QLineEdit*>(QString::fromLatin1(nome)); }
QLabel* Rotulo(TFormPomekLer* j, const char* nome) { return j->findChild<QLabel*>(QString::fromLatin1(nome)); }

// The state is global and can change while events are processed, so the steps ask again between
// values and give up midway instead of finishing the block.
bool Rodando() { return EstadoLeitura == kLeituraEmLaco; }
void Bombear() { plataforma::ProcessarEventos(); }

int32_t Bloco::Ler(int registro, int quantidade, int unidade) {
    // Clearing first means that a failed or short reply leaves zeros, not values from the block
    // read before. The return value still has to be compared with the count asked for, because
    // zeros alone look like real readings.
    std::memset(b, 0, sizeof b);
    return LerInputRegisters(static_cast<uint8_t>(unidade), registro, quantidade, b, sizeof b);
}

// `primeiro` must be the register last passed to Ler, since the value is located by its distance
// from the start of the block.
float Bloco::Valor(int primeiro, int registro) const { return LerFloat(Par(primeiro, registro)); }

QString Carga(bool ligada) { return ligada ? QStringLiteral("Ligada") : QStringLiteral("Desligada"); }
// QString::number writes a dot whatever the locale, which matches the "0.00" that ZerarHorimetro
// puts in the same kind of field.
QString Horas(float horas) { return QString::number(double(horas), 'f', 2); }

// `pedido` is a pointer to member, so one routine serves several hour meters, each with its own
// request flag, coil and field. Without a pending request, or when the user does not answer yes,
// neither the device nor the field is touched.
void ZerarHorimetro(TFormPomekLer* j, uint8_t PedidosLeitura::*pedido, int unidade, int coil, QLineEdit* edit) {
    if (!TomarPedido(pedido))
        return;
    if (plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("O horímetro será zerado, deseja prosseguir?"),
                             plataforma::Icone::Aviso, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    plataforma::CursorEspera(true);
    const int32_t w = EscreverPedido(unidade, coil, 1);
    // The zero is written to the field from the success code alone, without reading the meter
    // back; on failure the field keeps the last reading.
    if (w == kFeito)
        edit->setText(QStringLiteral("0.00"));
    else
        ErroPedidoLeitura(j, w, QStringLiteral("ao tentar zerar o horímetro"), 3);
    plataforma::CursorEspera(false);
}

void MostrarComPrefixo(QLineEdit* edit, QLabel* rotulo, const uint8_t* p, const char* unidade) {
    QString mostrada;
    // FormatarGrandeza takes the raw bits, not a float, and fills `mostrada` with the unit to
    // show, so the label can only be set after this call.
    edit->setText(FormatarGrandeza(Bits(p), QString::fromLatin1(unidade), mostrada));
    if (rotulo)
        rotulo->setText(mostrada);
}

// ---- Word order, identity ---------------------------------------------------------------------

bool LeSequenciaVersao(TFormPomekLer* j, const Identidade& id) {
    // Three exchanges in a fixed order: float word order, version, then number of starts. Each is
    // retried, and false is returned as soon as one fails for good or a stop is noticed, leaving
    // the later fields as they were.
    const auto unidade = static_cast<uint8_t>(id.unidade);
    uint8_t b[16] = {};
    bool lido = false;
    for (int tentativa = 0; tentativa < id.tentativasOrdem && !lido; ++tentativa) {
        std::memset(b, 0, sizeof b);
        lido = LerHoldingRegisters(unidade, 42901, 1, b, sizeof b) == 1;
        // A failed attempt counts as the bytes 0x32 0x10, so the globals hold that order even when
        // no reply ever comes. A reply of 0x10 0x32 instead gives SemReordenar 0 and OrdemFloat
        // {0x10, 0x32}.
        const bool direta = !lido || (b[0] == 0x32 && b[1] == 0x10);
        SemReordenar = direta ? 85 : 0;
        OrdemFloat[0] = direta ? 0x32 : b[0];
        OrdemFloat[1] = direta ? 0x10 : b[1];
    }
    if (!lido) {
        // With ordemEncerra the state becomes kLeituraSair, and Rodar then returns without its
        // error message. Otherwise the state stays as it is and only the false result tells the
        // caller.
        if (id.ordemEncerra)
            EstadoLeitura = kLeituraSair;
        return false;
    }
    QLineEdit* const edits[] = {j->EditSeqPFloat1, j->EditSeqPFloat2, j->EditSeqPFloat3, j->EditSeqPFloat4};
    // Each half byte goes to one field: 0x32 0x10 gives 3, 2, 1, 0. A half byte without a text
    // leaves its field unchanged.
    const int nibbles[] = {b[0] >> 4, b[0] & 0x0F, b[1] >> 4, b[1] & 0x0F};
    for (int i = 0; i < 4; ++i)
        if (const QString t = TextoOrdemFloat(nibbles[i]); !t.isEmpty())
            edits[i]->setText(t);
    if (!Rodando())
        return false;
    Bombear();

    uint8_t versao[64] = {};
    bool respondeu = false;
    // Only a result of exactly 4 counts as an answer; after three misses the reading is ended.
    for (int tentativa = 0; tentativa < 3 && !respondeu; ++tentativa)
        respondeu = LerSlaveId(unidade, versao, sizeof versao) == 4;
    if (!respondeu) {
        EstadoLeitura = kLeituraSair;
        return false;
    }
    // The version byte holds tenths: 23 is shown as 2.3.
    j->EditVersao->setText(DecimalParaPonto(TextoDecimal(versao[2] * 0.1, 1)));
    // Optional hook, run once the version field is filled and before the starts are read.
    if (id.aposVersao)
        id.aposVersao();
    Bombear();

    uint16_t partidas = 0;
    uint8_t unidadeSerie = 0;
    bool contou = false;
    // This query goes by serial number, not by unit address, so NSerieAtual must already belong to
    // the device being read.
    for (int tentativa = 0; tentativa < 3 && !contou; ++tentativa)
        contou = LerPartidasPorSerie(static_cast<uint32_t>(NSerieAtual), partidas, unidadeSerie) == 1;
    if (!contou) {
        EstadoLeitura = kLeituraSair;
        return false;
    }
    j->EditPartidas->setText(QString::number(partidas));
    if (!Rodando())
        return false;
    Bombear();
    return true;
}

// Beeps once however many fields are given, then overwrites each of them with the same error code.
void ErroNosCampos(std::initializer_list<QLineEdit*> edits, int codigo) {
    plataforma::Bip();
    for (QLineEdit* e : edits)
        e->setText(QStringLiteral("ERRO: %1").arg(codigo));
}

// ---- Instantaneous values ---------------------------------------------------------------------

bool MostrarInstantaneos(TFormPomekLer* j, const Bloco& k, const RegrasInstantaneos& regras) {
    // Each value is a float over two registers. The last, 30065, ends at 30066, so the caller must
    // have read 64 registers starting at 30003. Row order matters too: a stop noticed at one row
    // leaves the rows after it untouched.
    const struct {
        int registro;
        const char *edit, *rotulo, *unidade;
        Linha linha;
        int indice, coluna, linhaGrade;
    } valores[] = {
        {30003, "EditUFN0", "LabelUFN0", "V", Linha::Totais, 18, 1, 4},
        {30005, "EditUFF1", "LabelUFF1", "V", Linha::Linhas, 26, 1, 5},
        {30007, "EditUFF2", "LabelUFF2", "V", Linha::Linhas, 27, 1, 6},
        {30009, "EditUFF3", "LabelUFF3", "V", Linha::Linhas, 28, 1, 7},
        {30011, "EditUFN1", "LabelUFN1", "V", Linha::U1, 0, 1, 1},
        {30013, "EditUFN2", "LabelUFN2", "V", Linha::U2, 1, 1, 2},
        {30015, "EditUFN3", "LabelUFN3", "V", Linha::U3, 2, 1, 3},
        {30017, "EditI0", "LabelI0", "A", Linha::Totais, 19, 1, 11},
        {30019, "EditINeutro", "LabelINeutro", "A", Linha::Neutro, 35, 1, 12},
        {30021, "EditI1", "LabelI1", "A", Linha::Fase1, 3, 1, 8},
        {30023, "EditI2", "LabelI2", "A", Linha::Fase2, 4, 1, 9},
        {30025, "EditI3", "LabelI3", "A", Linha::Fase3, 5, 1, 10},
        {30027, "EditF0", "LabelF0", "Hz", Linha::Frequencia, 24, 1, 13},
        {30035, "EditP0", "LabelP0", "W", Linha::Totais, 20, 1, 19},
        {30037, "EditP1", "LabelP1", "W", Linha::Fase1, 6, 1, 16},
        {30039, "EditP2", "LabelP2", "W", Linha::Fase2, 7, 1, 17},
        {30041, "EditP3", "LabelP3", "W", Linha::Fase3, 8, 1, 18},
        {30043, "EditQ0", "LabelQ0", "VAr", Linha::Totais, 23, 6, 4},
        {30045, "EditQ1", "LabelQ1", "VAr", Linha::Fase1, 9, 6, 1},
        {30047, "EditQ2", "LabelQ2", "VAr", Linha::Fase2, 10, 6, 2},
        {30049, "EditQ3", "LabelQ3", "VAr", Linha::Fase3, 11, 6, 3},
        {30051, "EditS0", "LabelS0", "VA", Linha::Totais, 22, 6, 8},
        {30053, "EditS1", "LabelS1", "VA", Linha::Fase1, 12, 6, 5},
        {30055, "EditS2", "LabelS2", "VA", Linha::Fase2, 13, 6, 6},
        {30057, "EditS3", "LabelS3", "VA", Linha::Fase3, 14, 6, 7},
        {30059, "EditPF0", nullptr, "", Linha::Totais, 21, 6, 12},
        {30061, "EditPF1", nullptr, "", Linha::Fase1, 15, 6, 9},
        {30063, "EditPF2", nullptr, "", Linha::Fase2, 16, 6, 10},
        {30065, "EditPF3", nullptr, "", Linha::Fase3, 17, 6, 11},
    };
    // The grid is null until FormDelta exists. Minimum and maximum are updated only while that
    // window is visible, but hidden values are cleared whether it is visible or not.
    TStringGrid* grade = FormDelta ? FormDelta->StringGrid : nullptr;
    const bool delta = plataforma::Visivel(FormDelta);
    for (const auto& v : valores) {
        // The neutral has three cases: without regras.neutro the row is skipped entirely,
        // including its stop check; with it, `mostra` decides between showing the value and
        // clearing the field.
        if (v.linha == Linha::Neutro && !regras.neutro)
            continue;
        QLineEdit* edit = Edit(j, v.edit);
        QLabel* rotulo = v.rotulo ? Rotulo(j, v.rotulo) : nullptr;
        const float valor = k.Valor(30003, v.registro);
        if (regras.mostra(v.linha)) {
            // In this form only the number is written and LabelF0 is not touched; 60.04 is shown
            // as 60.0.
            if (v.linha == Linha::Frequencia && regras.frequenciaUmaCasa)
                edit->setText(TextoDecimal(valor, 1));
            else
                MostrarComPrefixo(edit, rotulo, k.Par(30003, v.registro), v.unidade);
            if (delta)
                MostraValorMinMax(j, valor, v.indice, v.coluna, v.linhaGrade);
        } else if (v.linha == Linha::Neutro) {
            // The neutral's grid row is left as it is.
            edit->clear();
            rotulo->setText(QString::fromLatin1(v.unidade));
        } else {
            LimpaValorMinMax(edit, rotulo, QString::fromLatin1(v.unidade), grade, v.coluna, v.linhaGrade);
        }
        // The check also applies after a value that was cleared, so the stop points do not depend
        // on the connection type.
        if (std::find(regras.verificarApos.begin(), regras.verificarApos.end(), v.registro) !=
                regras.verificarApos.end() &&
            !Rodando())
            return false;
    }
    return true;
}

bool LeInstantaneosLumbra(TFormPomekLer* j, int unidade, std::vector<int> verificarApos) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo medições instantâneas"));
    Bloco k;
    if (k.Ler(30003, 64, unidade) != 64)
        return false;
    // The connection type is copied once and captured by value, so all rows of this pass follow
    // the same type. Type 1, for example, shows totals, U1, U3, phases 1 and 3 and the frequency;
    // type 48 shows totals, line voltages and all three phases but clears the phase voltages U1 to
    // U3.
    const int tl = TipoLigacao;
    RegrasInstantaneos regras{[tl](Linha l) {
                                  switch (l) {
                                  case Linha::Totais: return Em(tl, {0, 1, 3, 17, 48});
                                  case Linha::Linhas: return Em(tl, {0, 48});
                                  case Linha::U1: return Em(tl, {0, 1, 2});
                                  case Linha::U2: return tl == 0;
                                  case Linha::U3: return Em(tl, {0, 1});
                                  case Linha::Fase1: return Em(tl, {0, 1, 2, 48});
                                  case Linha::Fase2: return Em(tl, {0, 48});
                                  case Linha::Fase3: return Em(tl, {0, 1, 48});
                                  case Linha::Frequencia: return true;
                                  case Linha::Neutro: return false;
                                  }
                                  return false;
                              },
                              std::move(verificarApos)};
    if (!MostrarInstantaneos(j, k, regras))
        return false;

    QLineEdit* const thd[] = {j->EditTHDU1, j->EditTHDU2, j->EditTHDU3, j->EditTHDI1, j->EditTHDI2, j->EditTHDI3};
    // This read reuses the same buffer, so it must come after the instantaneous values are shown.
    // A device without this resolution, or a failed read, only clears the six fields: the step
    // still succeeds.
    if (TemResolucaoCentesimal(j, static_cast<uint8_t>(unidade)) && k.Ler(33001, 6, unidade) == 6) {
        // One register per value, in hundredths: 1234 is shown as 12.34.
        for (int i = 0; i < 6; ++i)
            thd[i]->setText(TextoDecimal(LerInt16BE(k.b + 2 * i) * 0.01, 2));
    } else {
        for (QLineEdit* e : thd)
            e->clear();
    }
    return true;
}

// ---- Energies ----------------------------------------------------------------------------------

bool LeEnergiasDemandas(TFormPomekLer* j, int unidade) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo energias e demandas"));
    Bloco k;
    // Thirteen floats of two registers each make the 26 registers.
    if (k.Ler(30201, 26, unidade) != 26)
        return false;
    const struct {
        const char *edit, *rotulo;
        Unidades u;
        bool verificar;
    } valores[] = {
        {"EditEAP", "LabelEAPuni", kAtiva, true},         {"EditERP", "LabelERPuni", kReativa, true},
        {"EditEAN", "LabelEANuni", kAtiva, true},         {"EditERN", "LabelERNuni", kReativa, true},
        {"EditDAM", "LabelDAMuni", {"W", "kW"}, true},    {"EditDA", "LabelDAuni", {"W", "kW"}, true},
        {"EditDSM", "LabelDSMuni", {"VA", "kVA"}, true},  {"EditDS", "LabelDSuni", {"VA", "kVA"}, true},
        {"EditDRMAX", "LabelDRMAXuni", {"VAr", "kVAr"}, true}, {"EditDR", "LabelDRuni", {"VAr", "kVAr"}, true},
        {"EditDIMAX", "LabelDIMAXuni", {"mA", "A"}, true}, {"EditDI", "LabelDIuni", {"mA", "A"}, true},
        {"EditES", "LabelESuni", kAparente, false},
    };
    // A row's position in the table fixes its register: EditDAM, at index 4, is read from 30209.
    // Inserting or moving a row shifts the values of the rows after it.
    for (int i = 0; i < 13; ++i) {
        const auto& v = valores[i];
        MostrarEnergia(Edit(j, v.edit), Rotulo(j, v.rotulo), k.Valor(30201, 30201 + 2 * i), v.u.pequena, v.u.grande);
        if (i == 3)
            PiscaLedStatus(j, 1);
        if (v.verificar && !Rodando())
            return false;
    }
    return true;
}

bool LeDeltasEnergia(TFormPomekLer* j, int unidade) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo deltas de energias"));
    Bloco k;
    if (k.Ler(30301, 40, unidade) != 40)
        return false;
    const char* const edits[20] = {"EADP",  "ERDP",  "EADN",  "ERDN",  "ESD",   "EA1DP", "ER1DP",
                                   "EA1DN", "ER1DN", "EA2DP", "ER2DP", "EA2DN", "ER2DN", "EA3DP",
                                   "ER3DP", "EA3DN", "ER3DN", "ESD1",  "ESD2",  "ESD3"};
    // The value pairs after which the run state is checked.
    const int verificar[] = {0, 1, 2, 3, 5, 8, 10, 12, 14, 16, 18};
    for (int n = 0; n < 20; ++n) {
        const QByteArray e(edits[n]);
        // The unit follows from the name's first two letters, so ES must mark apparent and ER
        // reactive energy; other names are taken as active.
        const Unidades u = e.startsWith("ES") ? kAparente : e.startsWith("ER") ? kReativa : kAtiva;
        // These labels end in "Uni", while the other energy steps use "uni"; the lookup is
        // case-sensitive. The joined names are temporaries that live until the call ends, so their
        // constData() must not be kept. EA1DP, at index 5, comes from 30311.
        MostrarEnergia(Edit(j, ("Edit" + e).constData()), Rotulo(j, ("Label" + e + "Uni").constData()),
                       k.Valor(30301, 30301 + 2 * n), u.pequena, u.grande);
        if (n == 1)
            PiscaLedStatus(j, 1);
        if (std::find(std::begin(verificar), std::end(verificar), n) != std::end(verificar) && !Rodando())
            return false;
    }
    return true;
}

bool LeEnergiasFase(TFormPomekLer* j, int unidade) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo energias por fase"));
    Bloco k;
    if (k.Ler(31201, 30, unidade) != 30)
        return false;
    const int tl = TipoLigacao;
    const bool fases[3] = {Em(tl, {0, 1, 2, 48}), Em(tl, {0, 48}), Em(tl, {0, 1, 48})};
    for (int n = 0; n < 15; ++n) {
        // Four energies of each phase in turn, then the three apparent energies.
        const int fase = n < 12 ? n / 4 : n - 12;
        const QByteArray f = QByteArray::number(fase + 1);
        static const char* const nomes[] = {"EAP", "ERP", "EAN", "ERN"};
        const QByteArray nome = n < 12 ? QByteArray(nomes[n % 4]) + f : "ES" + f;
        const Unidades u = n >= 12 ? kAparente : (n % 2 == 1) ? kReativa : kAtiva;
        QLineEdit* edit = Edit(j, ("Edit" + nome).constData());
        QLabel* rotulo = Rotulo(j, ("Label" + nome + "uni").constData());
        if (fases[fase]) {
            MostrarEnergia(edit, rotulo, k.Valor(31201, 31201 + 2 * n), u.pequena, u.grande);
        } else {
            // A phase the connection type lacks is emptied and its label set back to the base
            // unit, so no value from an earlier device or connection stays visible.
            edit->clear();
            if (rotulo)
                rotulo->setText(QString::fromLatin1(u.pequena));
        }
    }
    return true;
}

// ---- Hour meter, status -----------------------------------------------------------------------

bool LeHorimetro(TFormPomekLer* j, int unidade) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Horímetro"));
    Bloco k;
    if (k.Ler(30151, 1, unidade) < 1) {
        j->EditCarga->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    // Registers arrive high byte first, so b[1] is the low byte and its bit 0 is the load state.
    j->EditCarga->setText(Carga(k.b[1] & 1));
    if (!Rodando())
        return false;
    if (k.Ler(30161, 2, unidade) < 1) {
        j->EditHorimetro->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    j->EditHorimetro->setText(Horas(k.Valor(30161, 30161)));
    if (!Rodando())
        return false;
    // The reset comes after the reading is shown; the other way round, the value just read would
    // be followed by no sign of the reset. Its outcome does not change the step's result.
    ZerarHorimetro(j, &PedidosLeitura::ZerarHorimetro1, unidade, 62, j->EditHorimetro);
    return true;
}

bool LePalavraStatus(int unidade, int registro, QListWidget* lista, TextoStatus texto, bool comAlto) {
    Bloco k;
    if (k.Ler(registro, 1, unidade) != 1)
        return false;
    const uint8_t baixo = k.b[1];
    // Without comAlto the high byte counts as zero, so the line for correct operation then depends
    // on the low byte alone.
    const uint8_t alto = comAlto ? k.b[0] : 0;
    MostrarLinhasStatus(lista, LinhasStatus(texto, 1, baixo), false, QString());
    // A stop here leaves only the lines of the low byte in the list.
    if (comAlto && !Rodando())
        return false;
    lista->addItems(LinhasStatus(texto, 2, alto));
    if (baixo == 0 && alto == 0)
        lista->addItem(QStringLiteral("(000) - Funcionamento correto"));
    return true;
}

// ---- The pass runner ---------------------------------------------------------------------------

void Rodar(TFormPomekLer* j, bool continuo, const std::function<bool()>& inicio,
           const std::function<std::vector<Passo>()>& passo) {
    // A failed start skips the loop, so no step runs.
    bool falhou = !inicio();
    while (Rodando() && !falhou) {
        // The list is built anew for each cycle, so `passo` can change which steps run from one
        // cycle to the next.
        for (const Passo& p : passo()) {
            if (!p.roda)
                continue;
            // A block also returns false when it notices a stop, so `falhou` does not by itself
            // mean a communication error.
            if (!p.bloco()) {
                falhou = true;
                break;
            }
            if (p.led)
                PiscaLedStatus(j, 1);
            // Leaves only the step list; the loop condition then sees the same state and ends the
            // cycle.
            if (p.checar && !Rodando())
                break;
            // Pumping follows the check, so a stop clicked here is noticed only by the next step's
            // own checks or by the loop condition; the next step still starts.
            if (p.bombear)
                Bombear();
        }
        if (!continuo)
            break;
    }
    if (!Rodando())
        return;
    plataforma::Mensagem(j, QStringLiteral("Erro"),
                         QStringLiteral("Houve erro na comunicação!\n\nVerifique o dispositivo e pressione o botão de "
                                        "leitura novamente!"),
                         plataforma::Icone::Erro);
    j->BOT_DESLIGADOClick();
}

// The index is looked up from the sheet, so tabs may be reordered. A sheet missing from the
// control gives -1, for which Qt reports not visible.
bool AbaConsumoVisivel(TFormPomekLer* j) {
    return j->PageControl1->isTabVisible(j->PageControl1->indexOf(j->TabSheetConsumo));
}

bool AbaEntradasSaidasVisivel(TFormPomekLer* j) {
    return j->PageControl1->isTabVisible(j->PageControl1->indexOf(j->TabSheetEntradasSaidas));
}

} // namespace passos
