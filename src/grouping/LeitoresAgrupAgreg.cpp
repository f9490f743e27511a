#include "grouping/LeitoresAgrupAgreg.h"

#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "grouping/AgrupAgreg.h"
#include "grouping/VistasAgrupAgreg.h"
#include "platform/Estado.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <cstring>

TStringGrid* GradeAgrupAgreg1 = nullptr;
TStringGrid* GradeAgrupAgreg2 = nullptr;
TStringGrid* GradeAgrupAgreg3 = nullptr;
TStringGrid* GradeAgrupAgreg4 = nullptr;

namespace {

// A running minimum and maximum with the moments they were reached.
struct Extremo {
    float minimo = 0, maximo = 0;
    QDateTime quandoMinimo, quandoMaximo;
    bool iniciado = false;

    void Atualizar(float valor, bool primeiro) {
        const QDateTime agora = plataforma::AgoraPC();
        if (primeiro || !iniciado) {
            minimo = maximo = valor;
            quandoMinimo = quandoMaximo = agora;
            iniciado = true;
            return;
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

QString Hora(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM  hh:mm:ss")); }

// Value, minimum and maximum from `coluna` on, and the two times at (colunaHora, colunaHora + 1).
void Escrever(const Extremo& e, float valor, int casas, const QString& sufixo, TStringGrid* grade, int coluna,
              int linha, TStringGrid* horario, int colunaHora) {
    if (grade) {
        grade->SetCells(coluna, linha, TextoDecimal(valor, casas) + sufixo);
        grade->SetCells(coluna + 1, linha, TextoDecimal(e.minimo, casas) + sufixo);
        grade->SetCells(coluna + 2, linha, TextoDecimal(e.maximo, casas) + sufixo);
    }
    if (horario) {
        horario->SetCells(colunaHora, linha, Hora(e.quandoMinimo));
        horario->SetCells(colunaHora + 1, linha, Hora(e.quandoMaximo));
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

// The unit of a harmonic group: currents in amperes on the sub-models that measure them so.
QString SufixoHarmonico(int seletor, bool& lido) {
    lido = true;
    const bool corrente = seletor >= 3;
    if (ModeloAtual != 161)
        return QStringLiteral(" %");
    if (corrente && (VersaoAtual == 39 || VersaoAtual == 40))
        return QStringLiteral(" A");
    if (VersaoAtual != 48 && VersaoAtual != 49)
        return QStringLiteral(" %");
    uint8_t b[16] = {};
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 40007, 1, b, sizeof b) != 1) {
        lido = false;
        return {};
    }
    const int bit = corrente ? 0x02 : 0x04;
    if (b[1] & bit)
        return corrente ? QStringLiteral(" A") : QStringLiteral(" V");
    return QStringLiteral(" %");
}

// Group g (1 to 40) at its row and columns of a two-half harmonic grid.
void EscreverHarmonico(const Extremo& e, float valor, int g, const QString& sufixo, TStringGrid* grade,
                       TStringGrid* horario, bool comHora) {
    const int linha = g <= 20 ? g : g - 20;
    Escrever(e, valor, 2, sufixo, grade, g <= 20 ? 1 : 5, linha, comHora ? horario : nullptr, g <= 20 ? 1 : 4);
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
    Escrever(e, valor, 3, sufixo, grade, coluna, linha, gradeHorario, 1);
}

bool LerDataHoraBCD(uint8_t unidade, int registro, QDateTime& dataHora) {
    uint8_t d[16] = {};
    if (LerHoldingRegisters(unidade, registro, 4, d, sizeof d) != 4)
        return false;
    const QDate data(2000 + DeBCD(d[7]), DeBCD(d[6]), DeBCD(d[5]));
    const QTime hora(DeBCD(d[3]), DeBCD(d[2]), DeBCD(d[1]));
    // A clock that does not form a date is not shown.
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
    Escrever(gTHD[indice], valor, 3, QStringLiteral(" %"), GradeAgrupAgreg1, coluna, linha,
             FormAgrupAgreg ? FormAgrupAgreg->StringGridTHDHorario : nullptr, 1);
}

void MostrarValorTHDAgrupamento(int indice, float valor, uint8_t primeiro, int coluna, int linha) {
    if (indice < 0 || indice >= 6)
        return;
    gTHDAgrupamento[indice].Atualizar(valor, primeiro != 0);
    Escrever(gTHDAgrupamento[indice], valor, 3, QStringLiteral(" %"), GradeAgrupAgreg1, coluna, linha,
             GradeAgrupAgreg2, 1);
}

int LerHarmonicosFase(uint8_t unidade, int registro, int seletor, uint8_t primeiro) {
    if (seletor < 0 || seletor >= 6)
        return 0;
    uint8_t b[256];
    if (Falhou(LerInput(unidade, registro, 80, b, sizeof b), 80))
        return 0;
    for (int g = 1; g <= 40; ++g) {
        QCoreApplication::processEvents();
        const float valor = LerFloat(b + 4 * (g - 1)) * 100.0f;
        Extremo& e = gHarmonicos[seletor][g - 1];
        e.Atualizar(valor, primeiro != 0);
        bool lido = true;
        const QString sufixo = SufixoHarmonico(seletor, lido);
        if (lido)
            EscreverHarmonico(e, valor, g, sufixo, GradeAgrupAgreg1, GradeAgrupAgreg3, true);
    }
    return 1;
}

int LerAgregacaoFase(uint8_t unidade, int registro1, int registro2, int registro3, int vista, uint8_t primeiro) {
    if (vista < 0 || vista >= 9)
        return 0;
    // The ten-minute views have no time grids.
    const bool comHora = vista < 3 || vista > 5;
    uint8_t b[256];
    if (Falhou(LerInput(unidade, registro1, 80, b, sizeof b), 80))
        return 0;
    for (int g = 1; g <= 40; ++g) {
        QCoreApplication::processEvents();
        const float valor = LerFloat(b + 4 * (g - 1));
        Extremo& e = gAgregacao[vista][g - 1];
        e.Atualizar(valor, primeiro != 0);
        EscreverHarmonico(e, valor, g, QStringLiteral(" %"), GradeAgrupAgreg1, GradeAgrupAgreg3, comHora);
    }
    if (Falhou(LerInput(unidade, registro2, 6, b, sizeof b), 6))
        return 0;
    float resumo[4] = {LerFloat(b), LerFloat(b + 4) * 0.01f, LerFloat(b + 8) * 0.01f, 0};
    if (Falhou(LerInput(unidade, registro3, 2, b, sizeof b), 2))
        return 0;
    resumo[3] = LerFloat(b);
    for (int linha = 1; linha <= 4; ++linha) {
        QCoreApplication::processEvents();
        Extremo& e = gAgregacao[vista][40 + linha - 1];
        e.Atualizar(resumo[linha - 1], primeiro != 0);
        const QString sufixo = linha == 1 ? QStringLiteral(" V") : QStringLiteral(" %");
        Escrever(e, resumo[linha - 1], 2, sufixo, GradeAgrupAgreg2, 1, linha, comHora ? GradeAgrupAgreg4 : nullptr, 1);
    }

    // Event flags: phase 1 in the second byte, phase 2 in the first, phase 3 in the fourth;
    // bit 0 150/180 cycles, bit 1 ten minutes, bit 2 two hours.
    if (Falhou(LerInput(unidade, 37983, 2, b, sizeof b), 2))
        return 0;
    if (!FormAgrupAgreg)
        return 1;
    TFormAgrupAgreg* f = FormAgrupAgreg;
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
