#include "reading/LacoNovo.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/Relacoes.h"
#include "minmax/LeMinMaxAC.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "reading/BlocosLeitura.h"
#include "reading/Delta.h"
#include "reading/LacoClassico.h"
#include "reading/PomekLer.h"
#include "supervision/ImagemSupervisao.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

bool Rodando() { return EstadoLeitura == kLeituraEmLaco; }
void Bombear() { QCoreApplication::processEvents(); }

uint32_t Bits(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The block buffer of one pass.
struct Bloco {
    uint8_t b[256] = {};
    int32_t Ler(int registro, int quantidade, int unidade = EnderecoCadastro) {
        std::memset(b, 0, sizeof b);
        return LerInputRegisters(static_cast<uint8_t>(unidade), registro, quantidade, b, sizeof b);
    }
    const uint8_t* Par(int primeiro, int registro) const { return b + 2 * (registro - primeiro); }
    float Valor(int primeiro, int registro) const { return LerFloat(Par(primeiro, registro)); }
};

QLineEdit* Edit(TFormPomekLer* j, const char* nome) { return j->findChild<QLineEdit*>(QString::fromLatin1(nome)); }
QLabel* Rotulo(TFormPomekLer* j, const char* nome) { return j->findChild<QLabel*>(QString::fromLatin1(nome)); }

// A value with a metric prefix: the number in the edit, the prefixed unit in its label.
void MostrarComPrefixo(QLineEdit* edit, QLabel* rotulo, const uint8_t* p, const char* unidade) {
    QString mostrada;
    edit->setText(FormatarGrandeza(Bits(p), QString::fromLatin1(unidade), mostrada));
    if (rotulo)
        rotulo->setText(mostrada);
}

// An energy, demand or current in the device's kilo unit: the base unit below 1.
void MostrarEnergia(QLineEdit* edit, QLabel* rotulo, float valor, const char* pequena, const char* grande) {
    const ValorComUnidade v = EnergiaComUnidade(valor, grande, pequena);
    if (rotulo)
        rotulo->setText(v.unidade);
    edit->setText(v.texto);
}

// ---- Word order, identity, digital I/O, hour meter, status -------------------------------------

bool LeSequenciaVersao(TFormPomekLer* j) {
    uint8_t b[16] = {};
    bool lido = false;
    for (int tentativa = 0; tentativa < 2 && !lido; ++tentativa) {
        std::memset(b, 0, sizeof b);
        lido = LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), 42901, 1, b, sizeof b) == 1;
        const bool direta = !lido || (b[0] == 0x32 && b[1] == 0x10);
        SemReordenar = direta ? 85 : 0;
        OrdemFloat[0] = direta ? 0x32 : b[0];
        OrdemFloat[1] = direta ? 0x10 : b[1];
    }
    if (!lido)
        return false;
    QLineEdit* const edits[] = {j->EditSeqPFloat1, j->EditSeqPFloat2, j->EditSeqPFloat3, j->EditSeqPFloat4};
    const int nibbles[] = {b[0] >> 4, b[0] & 0x0F, b[1] >> 4, b[1] & 0x0F};
    for (int i = 0; i < 4; ++i)
        if (const QString t = TextoOrdemFloat(nibbles[i]); !t.isEmpty())
            edits[i]->setText(t);
    if (!Rodando())
        return false;
    Bombear();

    uint8_t id[64] = {};
    bool versao = false;
    for (int tentativa = 0; tentativa < 3 && !versao; ++tentativa)
        versao = LerSlaveId(static_cast<uint8_t>(EnderecoCadastro), id, sizeof id) == 4;
    if (!versao) {
        EstadoLeitura = kLeituraSair;
        return false;
    }
    j->EditVersao->setText(DecimalParaPonto(TextoDecimal(id[2] * 0.1, 1)));
    Bombear();

    uint16_t partidas = 0;
    uint8_t unidade = 0;
    bool contou = false;
    for (int tentativa = 0; tentativa < 3 && !contou; ++tentativa)
        contou = LerPartidasPorSerie(static_cast<uint32_t>(NSerieAtual), partidas, unidade) == 1;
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

void ErroNosCampos(std::initializer_list<QLineEdit*> edits, int codigo) {
    plataforma::Bip();
    for (QLineEdit* e : edits)
        e->setText(QStringLiteral("ERRO: %1").arg(codigo));
}

bool LeEntradasSaidas(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Entradas e Saídas"));
    Bombear();
    const bool edp3 = j->GroupBoxEDP3->isEnabled();
    const bool sd2 = j->GroupBoxSD2->isEnabled();
    Bloco k;
    const int32_t estados = k.Ler(30111, 5, EnderecoAtual);
    if (estados < 1) {
        ErroNosCampos({j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado, j->EditSD1Estado, j->EditSD2Estado},
                      estados);
        return false;
    }
    const auto estado = [&](QLineEdit* e, int registro) {
        e->setText(k.Par(30111, registro)[1] & 1 ? QStringLiteral("LIGADA") : QStringLiteral("DESLIGADA"));
    };
    estado(j->EditEDP1Estado, 30111);
    estado(j->EditEDP2Estado, 30112);
    estado(j->EditSD1Estado, 30114);
    if (sd2)
        estado(j->EditSD2Estado, 30115);
    if (edp3)
        estado(j->EditEDP3Estado, 30113);

    const int32_t pulsos = k.Ler(30131, 3);
    if (pulsos < 1) {
        ErroNosCampos({j->EditEDP1Pulso, j->EditEDP2Pulso, j->EditEDP3Pulso}, pulsos);
        return false;
    }
    const auto pulso = [&](int registro) { return TextoDecimal(LerInt16BE(k.Par(30131, registro)) * 0.1, 1); };
    j->EditEDP1Pulso->setText(pulso(30131));
    j->EditEDP2Pulso->setText(pulso(30132));
    j->EditEDP3Pulso->setText(edp3 ? pulso(30133) : QString());
    if (!Rodando())
        return false;

    if (k.Ler(30095, 4) <= 0)
        return false;
    j->EditEDP1Cont->setText(TextoGeral(k.Valor(30095, 30095)));
    j->EditEDP2Cont->setText(TextoGeral(k.Valor(30095, 30097)));
    if (edp3 && k.Ler(30099, 2) > 0)
        j->EditEDP3Cont->setText(TextoGeral(k.Valor(30099, 30099)));
    PiscaLedStatus(j, 1);
    if (!Rodando())
        return false;

    // Requests of the tab's buttons; every failed write is reported (output 2's as the device
    // family does, the others too so that none goes unnoticed). The run state is checked
    // before the second counter reset and before each output request but the first of SD-2.
    const bool verificar[7] = {false, true, false, true, true, false, true};
    bool cursor = false;
    for (int i = 0; i < 7; ++i) {
        const PedidoSaida& p = kPedidosSaidas[i];
        if (verificar[i] && !Rodando()) {
            plataforma::CursorEspera(false);
            return false;
        }
        if (!TomarPedido(p.pedido))
            continue;
        if (!cursor && p.coil != 32) {
            plataforma::CursorEspera(true);
            cursor = true;
        }
        const int32_t w = EscreverCoil(static_cast<uint8_t>(EnderecoCadastro), p.coil, p.ligar);
        if (w == kFeito)
            (j->*p.edit)->setText(QString::fromLatin1(p.texto));
        else
            ErroPedidoLeitura(j, w, QString::fromUtf8(p.acao), p.sufixo);
    }
    plataforma::CursorEspera(false);
    return true;
}

// One hour-meter reset after the operator confirms it.
void ZerarHorimetro(TFormPomekLer* j, uint8_t PedidosLeitura::*pedido, int coil, QLineEdit* edit) {
    if (!TomarPedido(pedido))
        return;
    if (plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("O horímetro será zerado, deseja prosseguir?"),
                             plataforma::Icone::Aviso, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return;
    plataforma::CursorEspera(true);
    const int32_t w = EscreverCoil(static_cast<uint8_t>(EnderecoCadastro), coil, 1);
    if (w == kFeito)
        edit->setText(QStringLiteral("0.00"));
    else
        ErroPedidoLeitura(j, w, QStringLiteral("ao tentar zerar o horímetro"), 3);
    plataforma::CursorEspera(false);
}

QString Carga(bool ligada) { return ligada ? QStringLiteral("Ligada") : QStringLiteral("Desligada"); }
QString Horas(float horas) { return QString::number(double(horas), 'f', 2); }

bool LeHorimetro(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Horímetro"));
    Bloco k;
    if (k.Ler(30151, 1) < 1) {
        j->EditCarga->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    j->EditCarga->setText(Carga(k.b[1] & 1));
    if (!Rodando())
        return false;
    if (k.Ler(30161, 2) < 1) {
        j->EditHorimetro->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    j->EditHorimetro->setText(Horas(k.Valor(30161, 30161)));
    if (!Rodando())
        return false;
    ZerarHorimetro(j, &PedidosLeitura::ZerarHorimetro1, 62, j->EditHorimetro);
    return true;
}

bool LeStatusMedidor(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo status do medidor"));
    const QString correto = QStringLiteral("(000) - Funcionamento correto");
    Bloco k;
    // One status word: low byte group 1, then (after a state check) the high byte as group 2.
    const auto palavra = [&](int registro, QListWidget* lista, TextoStatus texto, bool comAlto) {
        if (k.Ler(registro, 1) != 1)
            return false;
        const uint8_t baixo = k.b[1];
        const uint8_t alto = comAlto ? k.b[0] : 0;
        MostrarLinhasStatus(lista, LinhasStatus(texto, 1, baixo), false, QString());
        if (comAlto && !Rodando())
            return false;
        lista->addItems(LinhasStatus(texto, 2, alto));
        if (baixo == 0 && alto == 0)
            lista->addItem(correto);
        return true;
    };
    if (!palavra(33901, j->ListBoxStatusMedidor, TextoStatusMedidor, true))
        return false;
    if (RecursosDispositivo[14] == 0)
        return palavra(33903, j->ListBoxStatusModulo, TextoStatusModulo, true);
    if (!palavra(33904, j->ListBoxStatusModulo, TextoStatusLoRa, false))
        return false;
    if (k.Ler(33911, 1) != 1)
        return false;
    j->EditRSSI->setText(QString::number(-int(LerInt16BE(k.b))));
    return true;
}

// ---- The AC family's measurement blocks --------------------------------------------------------

bool LeInstantaneosLumbra(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo medições instantâneas"));
    Bloco k;
    if (k.Ler(30003, 64) != 64)
        return false;
    const int tl = TipoLigacao;
    const bool totais = Em(tl, {0, 1, 3, 17, 48});
    const bool fase1 = Em(tl, {0, 1, 2, 48}), fase2 = Em(tl, {0, 48}), fase3 = Em(tl, {0, 1, 48});
    const bool linha = Em(tl, {0, 48});
    const struct {
        int registro;
        const char *edit, *rotulo, *unidade;
        bool mostra;
        int indice, coluna, linhaGrade;
        bool verificar;   // the run state is checked after it
    } valores[] = {
        {30003, "EditUFN0", "LabelUFN0", "V", totais, 18, 1, 4, false},
        {30005, "EditUFF1", "LabelUFF1", "V", linha, 26, 1, 5, false},
        {30007, "EditUFF2", "LabelUFF2", "V", linha, 27, 1, 6, false},
        {30009, "EditUFF3", "LabelUFF3", "V", linha, 28, 1, 7, false},
        {30011, "EditUFN1", "LabelUFN1", "V", Em(tl, {0, 1, 2}), 0, 1, 1, false},
        {30013, "EditUFN2", "LabelUFN2", "V", tl == 0, 1, 1, 2, false},
        {30015, "EditUFN3", "LabelUFN3", "V", Em(tl, {0, 1}), 2, 1, 3, false},
        {30017, "EditI0", "LabelI0", "A", totais, 19, 1, 11, false},
        {30021, "EditI1", "LabelI1", "A", fase1, 3, 1, 8, false},
        {30023, "EditI2", "LabelI2", "A", fase2, 4, 1, 9, false},
        {30025, "EditI3", "LabelI3", "A", fase3, 5, 1, 10, false},
        {30027, "EditF0", "LabelF0", "Hz", true, 24, 1, 13, false},
        {30035, "EditP0", "LabelP0", "W", totais, 20, 1, 19, true},
        {30037, "EditP1", "LabelP1", "W", fase1, 6, 1, 16, false},
        {30039, "EditP2", "LabelP2", "W", fase2, 7, 1, 17, false},
        {30041, "EditP3", "LabelP3", "W", fase3, 8, 1, 18, true},
        {30043, "EditQ0", "LabelQ0", "VAr", totais, 23, 6, 4, false},
        {30045, "EditQ1", "LabelQ1", "VAr", fase1, 9, 6, 1, false},
        {30047, "EditQ2", "LabelQ2", "VAr", fase2, 10, 6, 2, true},
        {30049, "EditQ3", "LabelQ3", "VAr", fase3, 11, 6, 3, false},
        {30051, "EditS0", "LabelS0", "VA", totais, 22, 6, 8, false},
        {30053, "EditS1", "LabelS1", "VA", fase1, 12, 6, 5, true},
        {30055, "EditS2", "LabelS2", "VA", fase2, 13, 6, 6, false},
        {30057, "EditS3", "LabelS3", "VA", fase3, 14, 6, 7, false},
        {30059, "EditPF0", nullptr, "", totais, 21, 6, 12, true},
        {30061, "EditPF1", nullptr, "", fase1, 15, 6, 9, false},
        {30063, "EditPF2", nullptr, "", fase2, 16, 6, 10, true},
        {30065, "EditPF3", nullptr, "", fase3, 17, 6, 11, false},
    };
    TStringGrid* grade = FormDelta ? FormDelta->StringGrid : nullptr;
    for (const auto& v : valores) {
        QLineEdit* edit = Edit(j, v.edit);
        QLabel* rotulo = v.rotulo ? Rotulo(j, v.rotulo) : nullptr;
        if (v.mostra) {
            MostrarComPrefixo(edit, rotulo, k.Par(30003, v.registro), v.unidade);
            if (FormDelta && FormDelta->isVisible())
                MostraValorMinMax(j, k.Valor(30003, v.registro), v.indice, v.coluna, v.linhaGrade);
        } else {
            LimpaValorMinMax(edit, rotulo, QString::fromLatin1(v.unidade), grade, v.coluna, v.linhaGrade);
        }
        if (v.verificar && !Rodando())
            return false;
    }

    QLineEdit* const thd[] = {j->EditTHDU1, j->EditTHDU2, j->EditTHDU3, j->EditTHDI1, j->EditTHDI2, j->EditTHDI3};
    if (TemResolucaoCentesimal(j, static_cast<uint8_t>(EnderecoCadastro)) && k.Ler(33001, 6) == 6) {
        for (int i = 0; i < 6; ++i)
            thd[i]->setText(TextoDecimal(LerInt16BE(k.b + 2 * i) * 0.01, 2));
    } else {
        for (QLineEdit* e : thd)
            e->clear();
    }
    return true;
}

// The units of an energy reader's row.
struct Unidades {
    const char *pequena, *grande;
};
constexpr Unidades kAtiva{"Wh", "kWh"}, kReativa{"VArh", "kVArh"}, kAparente{"VAh", "kVAh"};

bool LeEnergiasDemandas(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo energias e demandas"));
    Bloco k;
    if (k.Ler(30201, 26) != 26)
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

bool LeDeltasEnergia(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo deltas de energias"));
    Bloco k;
    if (k.Ler(30301, 40) != 40)
        return false;
    const char* const edits[20] = {"EADP",  "ERDP",  "EADN",  "ERDN",  "ESD",   "EA1DP", "ER1DP",
                                   "EA1DN", "ER1DN", "EA2DP", "ER2DP", "EA2DN", "ER2DN", "EA3DP",
                                   "ER3DP", "EA3DN", "ER3DN", "ESD1",  "ESD2",  "ESD3"};
    // The value pairs after which the run state is checked.
    const int verificar[] = {0, 1, 2, 3, 5, 8, 10, 12, 14, 16, 18};
    for (int n = 0; n < 20; ++n) {
        const QByteArray e(edits[n]);
        const Unidades u = e.startsWith("ES") ? kAparente : e.startsWith("ER") ? kReativa : kAtiva;
        MostrarEnergia(Edit(j, ("Edit" + e).constData()), Rotulo(j, ("Label" + e + "Uni").constData()),
                       k.Valor(30301, 30301 + 2 * n), u.pequena, u.grande);
        if (n == 1)
            PiscaLedStatus(j, 1);
        if (std::find(std::begin(verificar), std::end(verificar), n) != std::end(verificar) && !Rodando())
            return false;
    }
    return true;
}

bool LeEnergiasFase(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo energias por fase"));
    Bloco k;
    if (k.Ler(31201, 30) != 30)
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
            edit->clear();
            if (rotulo)
                rotulo->setText(QString::fromLatin1(u.pequena));
        }
    }
    return true;
}

// ---- The DC meter's blocks ---------------------------------------------------------------------

struct ValorDC {
    int registro;
    const char *edit, *rotulo, *unidade;
};
constexpr ValorDC kValoresDC[] = {
    {30003, "EditUDC", "LabelUniDCU", "V"},   {30007, "EditIDC", "LabelUniDCI", "A"},
    {30011, "EditI1DC", "LabelUniI1DC", "A"}, {30013, "EditI2DC", "LabelUniI2DC", "A"},
    {30015, "EditI3DC", "LabelUniI3DC", "A"}, {30019, "EditPDC", "LabelUniDCP", "W"},
    {30021, "EditPNDC", "LabelUniDCPN", "W"}, {30023, "EditP1DC", "LabelUniP1DC", "W"},
    {30025, "EditP2DC", "LabelUniP2DC", "W"}, {30027, "EditP3DC", "LabelUniP3DC", "W"},
};

// The ten instantaneous quantities (or their minima or maxima, `sufixo` "min" or "max") from
// a 36-register block starting at `primeiro`.
bool MostrarValoresDC(TFormPomekLer* j, const Bloco& k, int primeiro, const char* sufixo) {
    for (int i = 0; i < 10; ++i) {
        const ValorDC& v = kValoresDC[i];
        MostrarComPrefixo(Edit(j, (QByteArray(v.edit) + sufixo).constData()),
                          Rotulo(j, (QByteArray(v.rotulo) + sufixo).constData()),
                          k.Par(primeiro, primeiro + v.registro - 30003), v.unidade);
        if ((i == 1 || i == 6 || i == 9) && !Rodando())
            return false;
    }
    return true;
}

bool LeInstantaneosDC(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo medições instantâneas"));
    Bloco k;
    return k.Ler(30003, 36) == 36 && MostrarValoresDC(j, k, 30003, "");
}

bool LeMinMaxDC(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo mínimos e máximos"));
    Bloco k;
    if (k.Ler(31003, 36) != 36 || !MostrarValoresDC(j, k, 31003, "min"))
        return false;
    if (k.Ler(32003, 36) != 36 || !MostrarValoresDC(j, k, 32003, "max"))
        return false;
    if (TomarPedido(&PedidosLeitura::ZerarMinMax)) {
        plataforma::CursorEspera(true);
        if (EscreverCoil(static_cast<uint8_t>(EnderecoAtual), 53, 1) != kFeito) {
            plataforma::CursorEspera(false);
            plataforma::Bip();
            plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."),
                                 plataforma::Icone::Erro);
        }
        plataforma::CursorEspera(false);
    }
    return true;
}

// Energies and charges, or demands: eight groups of a total and three channels, unscaled.
bool LeGruposDC(TFormPomekLer* j, const char* status, int primeiro, const std::array<std::array<int, 4>, 8>& registros,
                const std::array<std::array<const char*, 4>, 8>& edits) {
    j->DefinirPainelStatus(0, QString::fromUtf8(status));
    Bloco k;
    if (k.Ler(primeiro, 80) != 80)
        return false;
    for (int g = 0; g < 8; ++g) {
        for (int c = 0; c < 4; ++c)
            Edit(j, edits[g][c])->setText(TextoDecimal(k.Valor(primeiro, registros[g][c]), 3));
        if (!Rodando())
            return false;
    }
    return true;
}

bool LeEnergiasCargasDC(TFormPomekLer* j) {
    return LeGruposDC(j, "Lendo energias e cargas", 30201,
                      {{{30201, 30205, 30207, 30209}, {30203, 30213, 30215, 30217}, {30221, 30223, 30225, 30227},
                        {30231, 30233, 30235, 30237}, {30241, 30245, 30247, 30249}, {30243, 30253, 30255, 30257},
                        {30261, 30263, 30265, 30267}, {30271, 30273, 30275, 30277}}},
                      {{{"EditE", "EditE1", "EditE2", "EditE3"}, {"EditEE", "EditEE1", "EditEE2", "EditEE3"},
                        {"EditET", "EditET1", "EditET2", "EditET3"}, {"EditER", "EditER1", "EditER2", "EditER3"},
                        {"EditAH", "EditAH1", "EditAH2", "EditAH3"}, {"EditAHE", "EditAHE1", "EditAHE2", "EditAHE3"},
                        {"EditAHT", "EditAHT1", "EditAHT2", "EditAHT3"}, {"EditAHR", "EditAHR1", "EditAHR2", "EditAHR3"}}});
}

bool LeDemandasDC(TFormPomekLer* j) {
    std::array<std::array<int, 4>, 8> registros{};
    for (int g = 0; g < 8; ++g)
        for (int c = 0; c < 4; ++c)
            registros[g][c] = 30301 + 10 * g + 2 * c;
    return LeGruposDC(j, "Lendo demandas", 30301, registros,
                      {{{"EditDP", "EditDP1", "EditDP2", "EditDP3"}, {"EditDPE", "EditDPE1", "EditDPE2", "EditDPE3"},
                        {"EditDIT", "EditDI1", "EditDI2", "EditDI3"}, {"EditDIE", "EditDIE1", "EditDIE2", "EditDIE3"},
                        {"EditMDP", "EditMDP1", "EditMDP2", "EditMDP3"}, {"EditMDPE", "EditMDPE1", "EditMDPE2", "EditMDPE3"},
                        {"EditMDI", "EditMDI1", "EditMDI2", "EditMDI3"}, {"EditMDIE", "EditMDIE1", "EditMDIE2", "EditMDIE3"}}});
}

bool LeHorimetrosDC(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Horímetro"));
    QLineEdit* const cargas[] = {j->EditCarga, j->EditCarga2, j->EditCarga3};
    QLineEdit* const horas[] = {j->EditHorimetro, j->EditHorimetro2, j->EditHorimetro3};
    Bloco k;
    if (k.Ler(30151, 3) <= 0) {
        for (QLineEdit* e : cargas)
            e->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    // Load 1: low byte of 30151; load 2: high byte of 30152; load 3: low byte of 30152.
    cargas[0]->setText(Carga(k.b[1] & 1));
    cargas[1]->setText(Carga(k.b[2] & 1));
    cargas[2]->setText(Carga(k.b[3] & 1));
    if (!Rodando())
        return false;
    if (k.Ler(30161, 6) <= 0) {
        for (QLineEdit* e : horas)
            e->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    for (int i = 0; i < 3; ++i)
        horas[i]->setText(Horas(k.Valor(30161, 30161 + 2 * i)));
    uint8_t PedidosLeitura::* const pedidos[] = {&PedidosLeitura::ZerarHorimetro1, &PedidosLeitura::ZerarHorimetro2,
                                                &PedidosLeitura::ZerarHorimetro3};
    for (int i = 0; i < 3; ++i) {
        if (!Rodando())
            return false;
        ZerarHorimetro(j, pedidos[i], 62 + i, horas[i]);
    }
    return true;
}

// ---- The loops -------------------------------------------------------------------------------

// One step of a pass: its block, whether it runs, whether the LED blinks and the state is
// checked after it, and whether the window's messages are pumped.
struct Passo {
    std::function<bool()> bloco;
    bool roda = true;
    bool checar = true;   // LED and state check
    bool led = true;
    bool bombear = true;
};

// Runs passes until the run state changes or a step fails; a failure with the run state still
// 0 is reported and polling is switched off.
void Rodar(TFormPomekLer* j, bool continuo, const std::function<std::vector<Passo>()>& passo) {
    LerRelacoes();
    bool falhou = false;
    while (Rodando() && !falhou) {
        for (const Passo& p : passo()) {
            if (!p.roda)
                continue;
            if (!p.bloco()) {
                falhou = true;
                break;
            }
            if (p.led)
                PiscaLedStatus(j, 1);
            if (p.checar && !Rodando())
                break;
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

bool AbaConsumoVisivel(TFormPomekLer* j) {
    return j->PageControl1->isTabVisible(j->PageControl1->indexOf(j->TabSheetConsumo));
}

} // namespace

void LerMedicoesLumbra(TFormPomekLer* j, bool continuo) {
    const auto pedidoMinMax = [j] {
        if (!TomarPedido(&PedidosLeitura::ZerarMinMax))
            return true;
        plataforma::CursorEspera(true);
        const int32_t r = ReqEscreverCoil(static_cast<uint8_t>(EnderecoAtual), 53, 1);
        plataforma::CursorEspera(false);
        if (r == kFeito)
            return true;
        plataforma::Bip();
        plataforma::Mensagem(j, QStringLiteral("Atenção"), QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."),
                             plataforma::Icone::Erro);
        // A failed reset ends the run like a failed block.
        return false;
    };
    Rodar(j, continuo, [&]() -> std::vector<Passo> {
        return {
            {[j] { return LeSequenciaVersao(j); }, true, false, false, true},
            {pedidoMinMax},
            {[j] { return LeInstantaneosLumbra(j); }},
            {[j] { return LeEnergiasDemandas(j); }},
            {[j] { return LeDeltasEnergia(j); }},
            {[j] { return LeEnergiasFase(j); }},
            {[j] { return LeEntradasSaidas(j); }, true, true, true, false},
            {[j] { return LeHorimetro(j); }, true, true, true, false},
            {[j] { LeConsumoParcial(j); return true; }, AbaConsumoVisivel(j), true, true, false},
            {[j] { return LeStatusMedidor(j); }, true, false, false, false},
            {[j] {
                 j->DefinirPainelStatus(0, QStringLiteral("Lendo mínimos e máximos"));
                 LeMinMaxAC(j);
                 return true;
             },
             true, false, true, false},
        };
    });
}

void LerMedicoesLumbraDC(TFormPomekLer* j, bool continuo) {
    Rodar(j, continuo, [&]() -> std::vector<Passo> {
        return {
            {[j] { return LeSequenciaVersao(j); }},
            {[j] { return LeInstantaneosDC(j); }},
            {[j] { return LeEnergiasCargasDC(j); }},
            {[j] { return LeDemandasDC(j); }},
            {[j] { return LeEntradasSaidas(j); }, true, true, true, false},
            {[j] { return LeHorimetrosDC(j); }, true, true, true, false},
            {[j] { return LeMinMaxDC(j); }},
            {[j] { LeConsumoParcial(j); return true; }, AbaConsumoVisivel(j)},
            {[j] { return LeStatusMedidor(j); }, true, false, true, false},
        };
    });
}
