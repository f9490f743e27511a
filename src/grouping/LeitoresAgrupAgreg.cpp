#include "grouping/LeitoresAgrupAgreg.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/VistasAgrupAgreg.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <cstring>
#include <functional>

TStringGrid* GradeAgrupAgreg1 = nullptr;
TStringGrid* GradeAgrupAgreg2 = nullptr;
TStringGrid* GradeAgrupAgreg3 = nullptr;
TStringGrid* GradeAgrupAgreg4 = nullptr;

namespace {

// A running minimum and maximum with the moments they were reached. A slot never seeded
// holds zeros: a first value compares against them, and its times are the zero date-time.
struct Extremo {
    float minimo = 0, maximo = 0;
    QDateTime quandoMinimo, quandoMaximo;   // invalid: the zero date-time

    void Atualizar(float valor, bool primeiro) {
        const QDateTime agora = plataforma::AgoraPC();
        if (primeiro) {
            minimo = maximo = valor;
            quandoMinimo = quandoMaximo = agora;
        }
        if (valor > maximo) {
            maximo = valor;
            quandoMaximo = agora;
        }
        if (valor < minimo) {
            minimo = valor;
            quandoMinimo = agora;
        }
    }
};

Extremo gQualidade[7];
Extremo gTHD[6];
Extremo gTHDAgrupamento[6];
Extremo gHarmonicos[6][40];
Extremo gAgregacao[9][44];   // 40 harmonics, RMS, THD, THD by grouping, unbalance

plataforma::RegistroReset reset([] {
    GradeAgrupAgreg1 = GradeAgrupAgreg2 = GradeAgrupAgreg3 = GradeAgrupAgreg4 = nullptr;
    for (Extremo& e : gQualidade)
        e = {};
    for (Extremo& e : gTHD)
        e = {};
    for (Extremo& e : gTHDAgrupamento)
        e = {};
    for (auto& fase : gHarmonicos)
        for (Extremo& e : fase)
            e = {};
    for (auto& vista : gAgregacao)
        for (Extremo& e : vista)
            e = {};
});

QString Hora(const QDateTime& t) {
    const QString formato = QStringLiteral("dd/MM  hh:mm:ss");
    // The zero date-time: 30 December 1899, midnight.
    return t.isValid() ? t.toString(formato) : QDateTime(QDate(1899, 12, 30), QTime(0, 0)).toString(formato);
}

// The text of one number in a cell; nothing: the cell keeps its text.
using TextoCelula = std::function<std::optional<QString>(float)>;

TextoCelula Decimal(int casas, const QString& sufixo) {
    return [casas, sufixo](float n) -> std::optional<QString> { return TextoDecimal(n, casas) + sufixo; };
}

// An RMS voltage in V, kV, MV or GV by its magnitude; from 10^12 (in single precision) on
// the cell keeps its text.
std::optional<QString> TextoTensao(float n) {
    const double v = n;
    if (n < 1000.0f)
        return TextoDecimal(v, 3) + QStringLiteral(" V");
    if (n < 1000000.0f)
        return TextoDecimal(v * 0.001, 3) + QStringLiteral(" kV");
    if (n < 1000000000.0f)
        return TextoDecimal(v * 0.000001, 3) + QStringLiteral(" MV");
    if (n < 999999995904.0f)
        return TextoDecimal(v * 0.000000001, 3) + QStringLiteral(" GV");
    return std::nullopt;
}

// What a writer shows of a row: everything, nothing (five empty cells), only the two times
// (the value cells keep their text), or only the values (the two times empty).
enum class Exibir { Tudo, Vazio, SoHorarios, SoValores };

// Value, minimum and maximum from `coluna` on, each by its own number, and the two times
// at (colunaHora, colunaHora + 1).
void Escrever(const Extremo& e, float valor, const TextoCelula& texto, Exibir modo, TStringGrid* grade, int coluna,
              int linha, TStringGrid* horario, int colunaHora) {
    if (grade && modo != Exibir::SoHorarios) {
        const float numeros[3] = {valor, e.minimo, e.maximo};
        for (int k = 0; k < 3; ++k) {
            if (modo == Exibir::Vazio)
                grade->SetCells(coluna + k, linha, QString());
            else if (const std::optional<QString> t = texto(numeros[k]))
                grade->SetCells(coluna + k, linha, *t);
        }
    }
    if (horario) {
        const bool vazio = modo == Exibir::Vazio || modo == Exibir::SoValores;
        horario->SetCells(colunaHora, linha, vazio ? QString() : Hora(e.quandoMinimo));
        horario->SetCells(colunaHora + 1, linha, vazio ? QString() : Hora(e.quandoMaximo));
    }
}

// Sub-models that measure voltages only.
bool SoTensao() {
    return (ModeloAnalisadorNG(ModeloAtual) && Em(VersaoAtual, {1, 17, 19})) ||
           (ModeloAtual == 161 && Em(VersaoAtual, {5, 50}));
}

bool SemAgrupamento() { return ModeloSemAgrupamento(ModeloAtual, VersaoAtual); }

// THD rows 1 to 6 (U1, U2, U3, I1, I2, I3): the currents of the voltage-only sub-models and
// the phases a two-phase or single-phase connection lacks are empty.
Exibir LinhaTHD(int linha) {
    if (linha >= 4 && SoTensao())
        return Exibir::Vazio;
    if (TipoLigacao == 1 && Em(linha, {2, 5}))
        return Exibir::Vazio;
    if (TipoLigacao == 2 && Em(linha, {2, 3, 5, 6}))
        return Exibir::Vazio;
    return Exibir::Tudo;
}

// Power-quality rows 1 to 7: three displacement power factors, the three-phase power
// factor, two frequencies and the voltage unbalance.
Exibir LinhaQualidade(int linha) {
    const bool tl1 = TipoLigacao == 1, tl2 = TipoLigacao == 2;
    switch (linha) {
    case 1: return SoTensao() ? Exibir::Vazio : Exibir::Tudo;
    case 2: return SoTensao() || tl1 || tl2 ? Exibir::Vazio : Exibir::Tudo;
    case 3: return SoTensao() || tl2 ? Exibir::Vazio : Exibir::Tudo;
    case 4:
        // No three-phase power factor without currents: its value cells keep their text.
        return SoTensao() && !(ModeloAtual == 161 && VersaoAtual == 50) ? Exibir::SoHorarios : Exibir::Tudo;
    case 6:
        // The 10-second frequency: always its values, its times only where the unbalance shows.
        return SemAgrupamento() || tl1 || tl2 ? Exibir::SoValores : Exibir::Tudo;
    case 7: return SemAgrupamento() || tl1 || tl2 ? Exibir::Vazio : Exibir::Tudo;
    default: return Exibir::Tudo;
    }
}

bool Falhou(int32_t r, int esperado) {
    if (r == esperado)
        return false;
    ErroComunicacao(FormPomekLer, r < 0 ? r : kIncompleto);
    return true;
}

int32_t LerInput(uint8_t unidade, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    std::memset(buffer, 0, size_t(capacidade));
    return LerInputRegisters(unidade, registro, quantidade, buffer, capacidade);
}

int LerTHDDe(uint8_t unidade, int registro, float* valores) {
    uint8_t b[32];
    if (Falhou(LerInput(unidade, registro, 6, b, sizeof b), 6))
        return 0;
    for (int i = 0; i < 6; ++i)
        valores[i] = float(LerInt16BE(b + 2 * i) * 0.01);
    return 1;
}

// The unit of the harmonic groups, by the panel the operator chose last (a current group or
// anything else): amperes or volts on the sub-models that measure them so, as the feature
// register says on 161/48 and 49; nothing when that register could not be read.
std::optional<QString> SufixoHarmonico() {
    const TFormAgrupAgreg* janela = FormAgrupAgreg.Existente();
    const bool corrente = janela && janela->HarmonicosCorrente == 1;
    if (ModeloAtual != 161)
        return QStringLiteral(" %");
    if (VersaoAtual == 39 || VersaoAtual == 40)
        return corrente ? QStringLiteral(" A") : QStringLiteral(" %");
    if (VersaoAtual != 48 && VersaoAtual != 49)
        return QStringLiteral(" %");
    const auto r = LerRegistroAgrupamento();
    if (!r)
        return std::nullopt;
    const uint8_t bits = (*r)[1];
    if ((bits & 0x02) && corrente)
        return QStringLiteral(" A");
    if ((bits & 0x04) && !corrente)
        return QStringLiteral(" V");
    return QStringLiteral(" %");
}

// Harmonic group n = indice + 1 of a phase quantity (selector 0 to 5) at (coluna, linha).
void MostrarValorHarmonico(int seletor, int indice, float valor, uint8_t primeiro, int coluna, int linha,
                           TStringGrid* grade, TStringGrid* horario) {
    Extremo& e = gHarmonicos[seletor][indice];
    e.Atualizar(valor, primeiro != 0);
    // Without the feature register the group keeps its cells for this pass.
    if (const std::optional<QString> sufixo = SufixoHarmonico())
        Escrever(e, valor, Decimal(2, *sufixo), Exibir::Tudo, grade, coluna, linha, horario, coluna == 1 ? 1 : 4);
}

// Harmonic n = indice + 1 of an aggregation view (0 to 8); the ten-minute views have no time grid.
void MostrarValorHarmonicoAgregacao(int seletor, int indice, float valor, uint8_t primeiro, int coluna, int linha,
                                    TStringGrid* grade, TStringGrid* horario) {
    Extremo& e = gAgregacao[seletor][indice];
    e.Atualizar(valor, primeiro != 0);
    Escrever(e, valor, Decimal(2, QStringLiteral(" %")), SemAgrupamento() ? Exibir::Vazio : Exibir::Tudo, grade,
             coluna, linha, horario, coluna == 1 ? 1 : 4);
}

// Values 1 to 4 of an aggregation view: RMS voltage, THD, THD by grouping, voltage unbalance.
void MostrarValorAgregacao(int seletor, int indice, float valor, uint8_t primeiro, int coluna, int linha,
                           TStringGrid* grade, TStringGrid* horario) {
    Extremo& e = gAgregacao[seletor][40 + indice];
    e.Atualizar(valor, primeiro != 0);
    // Sub-models without grouping show no grouping THD and no unbalance.
    const Exibir modo = indice >= 2 && SemAgrupamento() ? Exibir::Vazio : Exibir::Tudo;
    Escrever(e, valor, indice == 0 ? TextoCelula(TextoTensao) : Decimal(3, QStringLiteral(" %")), modo, grade, coluna,
             linha, horario, 1);
}

// Harmonic n (1 to 40) of a block: column 1 and row n for the first half, column 5 and row
// n - 20 for the second.
int ColunaHarmonico(int n) { return n <= 20 ? 1 : 5; }
int LinhaHarmonico(int n) { return n <= 20 ? n : n - 20; }

// The 40 floats of a harmonic block, scaled to percent.
bool LerBlocoHarmonicosAgrup(uint8_t unidade, int registro, float (&valores)[40]) {
    uint8_t b[256];
    if (Falhou(LerInput(unidade, registro, 80, b, sizeof b), 80))
        return false;
    for (int g = 0; g < 40; ++g)
        valores[g] = LerFloat(b + 4 * g) * 100.0f;
    return true;
}

// Three floats of an aggregation head (RMS as read, the two THDs from hundredths), or the
// unbalance of its tail (count 2: the later two are zero).
bool LerValoresAgregacao(uint8_t unidade, int registro, int quantidade, float (&valores)[3]) {
    uint8_t b[32];
    if (Falhou(LerInput(unidade, registro, quantidade, b, sizeof b), quantidade))
        return false;
    valores[0] = LerFloat(b);
    valores[1] = LerFloat(b + 4) * 0.01f;
    valores[2] = LerFloat(b + 8) * 0.01f;
    return true;
}

// The event flags of the nine aggregation views: every lamp painted, the checked view's lamp
// shown with its text in panel 10.
bool MostrarEventosAgregacao(uint8_t unidade, int registro) {
    uint8_t b[16];
    if (Falhou(LerInput(unidade, registro, 2, b, sizeof b), 2))
        return false;
    if (!FormAgrupAgreg)
        return true;
    TFormAgrupAgreg* f = FormAgrupAgreg;
    // Phase 1 in the second byte, phase 2 in the first, phase 3 in the fourth; bit 0
    // 150/180 cycles, bit 1 ten minutes, bit 2 two hours.
    const uint8_t porFase[3] = {b[1], b[0], b[3]};
    static const char* const periodos[] = {"150/180 Ciclos", "10 Minutos", "2 Horas"};
    // The aggregation views carry their reader selector: 0-2 cycles, 3-5 ten minutes, 6-8 two hours.
    const auto evento = [&](const VistaAgrupAgreg& v) { return ((porFase[v.seletor % 3] >> (v.seletor / 3)) & 1) != 0; };
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        if (v.forma)
            (f->*v.forma)->DefinirCor(evento(v) ? 0xFF0000 : coremulador::kLima);
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        if (!v.forma || !(f->*v.menu)->isChecked())
            continue;
        for (const VistaAgrupAgreg& o : kVistasAgrupAgreg)
            if (o.forma)
                (f->*o.forma)->setVisible(&o == &v);
        f->DefinirPainelStatusBar2(10, QStringLiteral("%1%2 %3")
                                           .arg(evento(v) ? QStringLiteral("Ocorreu Evento - Fase")
                                                          : QStringLiteral("Não Ocorreu Evento - Fase"))
                                           .arg(v.seletor % 3 + 1)
                                           .arg(QLatin1String(periodos[v.seletor / 3])));
        break;
    }
    return true;
}

bool DigitosBCD(uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

void AvisoFalhaSerial() {
    plataforma::Mensagem(FormAgrupAgreg, QStringLiteral("AVISO"), QStringLiteral("Falha na Comunicação Serial!"),
                         plataforma::Icone::Aviso);
}

} // namespace

int LerQualidadeEnergia(uint8_t unidade, float* valores, int registro) {
    uint8_t b[64];
    float v[7] = {};
    if (Falhou(LerInput(unidade, registro, 6, b, sizeof b), 6))
        return 0;
    for (int i = 0; i < 3; ++i)
        v[i] = LerFloat(b + 4 * i);
    const int outros[] = {30059, 30027, 30033, 30075};
    for (int i = 0; i < 4; ++i) {
        if (Falhou(LerInput(unidade, outros[i], 2, b, sizeof b), 2))
            return 0;
        v[3 + i] = LerFloat(b);
    }
    std::memcpy(valores, v, sizeof v);
    return 1;
}

void MostrarValorQualidadeEnergia(int indice, float valor, uint8_t primeiro, int coluna, int linha,
                                  TStringGrid* grade, TStringGrid* gradeHorario) {
    if (indice < 0 || indice >= 7)
        return;
    if (valor >= 4294967296.0f)
        valor = 0;
    Extremo& e = gQualidade[indice];
    e.Atualizar(valor, primeiro != 0);
    const QString sufixo = linha == 5 || linha == 6 ? QStringLiteral(" Hz") : linha == 7 ? QStringLiteral(" %")
                                                                                         : QString();
    Escrever(e, valor, Decimal(3, sufixo), LinhaQualidade(linha), grade, coluna, linha, gradeHorario, 1);
}

bool LerDataHoraBCD(uint8_t unidade, int registro, QDateTime& dataHora) {
    uint8_t d[16] = {};
    if (LerHoldingRegisters(unidade, registro, 4, d, sizeof d) != 4)
        return false;
    // A clock whose bytes are not decimal digits, or do not form a date, is not shown.
    for (int k : {1, 2, 3, 5, 6, 7})
        if (!DigitosBCD(d[k]))
            return false;
    const QDate data(2000 + DeBCD(d[7]), DeBCD(d[6]), DeBCD(d[5]));
    const QTime hora(DeBCD(d[3]), DeBCD(d[2]), DeBCD(d[1]));
    if (!data.isValid() || !hora.isValid())
        return false;
    dataHora = QDateTime(data, hora);
    return true;
}

int LerTHDs(uint8_t unidade, float* valores) { return LerTHDDe(unidade, 33001, valores); }

int LerTHDAgrupamento(uint8_t unidade, float* valores) { return LerTHDDe(unidade, 33007, valores); }

void MostrarValorTHD(int indice, float valor, uint8_t primeiro, int coluna, int linha) {
    if (indice < 0 || indice >= 6)
        return;
    gTHD[indice].Atualizar(valor, primeiro != 0);
    Escrever(gTHD[indice], valor, Decimal(3, QStringLiteral(" %")), LinhaTHD(linha), GradeAgrupAgreg1, coluna, linha,
             FormAgrupAgreg ? FormAgrupAgreg->StringGridTHDHorario : nullptr, 1);
}

void MostrarValorTHDAgrupamento(int indice, float valor, uint8_t primeiro, int coluna, int linha) {
    if (indice < 0 || indice >= 6)
        return;
    gTHDAgrupamento[indice].Atualizar(valor, primeiro != 0);
    Escrever(gTHDAgrupamento[indice], valor, Decimal(3, QStringLiteral(" %")), LinhaTHD(linha), GradeAgrupAgreg1,
             coluna, linha, GradeAgrupAgreg2, 1);
}

int LerHarmonicosFase(uint8_t unidade, int registro, int seletor, uint8_t primeiro) {
    if (seletor < 0 || seletor >= 6)
        return 0;
    float valores[40];
    if (!LerBlocoHarmonicosAgrup(unidade, registro, valores))
        return 0;
    for (int n = 1; n <= 40; ++n) {
        plataforma::ProcessarEventos();
        MostrarValorHarmonico(seletor, n - 1, valores[n - 1], primeiro, ColunaHarmonico(n), LinhaHarmonico(n),
                              GradeAgrupAgreg1, GradeAgrupAgreg3);
    }
    return 1;
}

int LerAgregacaoFase(uint8_t unidade, int registro1, int registro2, int registro3, int vista, uint8_t primeiro) {
    if (vista < 0 || vista >= 9)
        return 0;
    // The ten-minute views have no time grids.
    const bool comHora = vista < 3 || vista > 5;
    TStringGrid* const horarioHarmonicos = comHora ? GradeAgrupAgreg3 : nullptr;
    TStringGrid* const horarioValores = comHora ? GradeAgrupAgreg4 : nullptr;
    float harmonicos[40];
    if (!LerBlocoHarmonicosAgrup(unidade, registro1, harmonicos))
        return 0;
    for (int n = 1; n <= 40; ++n) {
        plataforma::ProcessarEventos();
        MostrarValorHarmonicoAgregacao(vista, n - 1, harmonicos[n - 1], primeiro, ColunaHarmonico(n),
                                       LinhaHarmonico(n), GradeAgrupAgreg1, horarioHarmonicos);
    }
    float valores[3] = {};
    if (!LerValoresAgregacao(unidade, registro2, 6, valores))
        return 0;
    for (int i = 0; i < 3; ++i) {
        plataforma::ProcessarEventos();
        MostrarValorAgregacao(vista, i, valores[i], primeiro, 1, i + 1, GradeAgrupAgreg2, horarioValores);
    }
    if (!LerValoresAgregacao(unidade, registro3, 2, valores))
        return 0;
    plataforma::ProcessarEventos();
    MostrarValorAgregacao(vista, 3, valores[0], primeiro, 1, 4, GradeAgrupAgreg2, horarioValores);

    plataforma::ProcessarEventos();
    if (!MostrarEventosAgregacao(unidade, 37983))
        return 0;
    plataforma::ProcessarEventos();
    return 1;
}

bool LerHorasAgregacao(uint8_t unidade, int registro) {
    uint8_t b[32];
    if (Falhou(LerInput(unidade, registro, 6, b, sizeof b), 6))
        return false;
    if (!FormAgrupAgreg)
        return true;
    QLineEdit* const edits[] = {FormAgrupAgreg->EditAgreg10mU1, FormAgrupAgreg->EditAgreg10mU2,
                                FormAgrupAgreg->EditAgreg10mU3};
    for (int k = 0; k < 3; ++k) {
        const uint8_t* p = b + 4 * k;
        edits[k]->setText(QStringLiteral("%1:%2:%3")
                              .arg(p[2], 2, 16, QLatin1Char('0'))
                              .arg(p[3], 2, 16, QLatin1Char('0'))
                              .arg(p[0], 2, 16, QLatin1Char('0'))
                              .toUpper());
    }
    return true;
}

std::optional<std::array<uint8_t, 2>> LerRegistroAgrupamento() {
    uint8_t b[16] = {};
    const int registro = 40007 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), registro, 1, b, sizeof b) != 1)
        return std::nullopt;
    return std::array<uint8_t, 2>{b[0], b[1]};
}

void AlteraAgrupamentoHarmonicos(uint8_t grupo) {
    // The restricted level never writes to a device.
    if (AcessoRestrito)
        return;
    const auto lido = LerRegistroAgrupamento();
    if (!lido) {
        AvisoFalhaSerial();
        return;
    }
    // Bit 0 of the high-order byte; the rest as read.
    uint8_t b[2] = {(*lido)[0], (*lido)[1]};
    b[0] = grupo == 1 ? uint8_t(b[0] | 0x01) : uint8_t(b[0] & ~0x01);
    const int registro = 40007 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    if (EscreverRegisters(static_cast<uint8_t>(EnderecoAtual), registro, 1, b) != 1)
        AvisoFalhaSerial();
}
