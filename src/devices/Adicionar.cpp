#include "devices/Adicionar.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/IdentificacaoDispositivo.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "devices/Alert.h"
#include "devices/BuscaDisp.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTcpSocket>
#include <QVBoxLayout>

#include <cstring>

using plataforma::TTabela;

plataforma::Instancia<TFormAdicionar> FormAdicionar;
uint8_t AdicaoManual = 1;

namespace {

plataforma::RegistroReset resetAdicao([] { AdicaoManual = 1; });

const QString kAtencao = QStringLiteral("Atenção");
const QString kSerieInvalida = QStringLiteral("Número de série inválido!");
const QString kSerieCadastrada = QStringLiteral("Número de série já está cadastrado na rede!");

constexpr int kTamanhoSerie = 7;
constexpr int kTamanhoDescricao = 30;   // the register's description field
constexpr int kLimiteBranco = 19;


// Beep, message under "Atenção", focus on the edit to correct: every refusal of the checks.
bool Recusar(QWidget* janela, QLineEdit* foco, const QString& texto, plataforma::Icone icone) {
    plataforma::Bip();
    plataforma::Mensagem(janela, kAtencao, texto, icone);
    foco->setFocus();
    plataforma::CursorEspera(false);
    return false;
}

// A request failed: the error shown, the attempt refused.
bool RecusarRequisicao(int32_t resultado) {
    plataforma::CursorEspera(false);
    MostrarErro(resultado);
    return false;
}

// Result of a register read for the add path: the count asked for, or a negative code. A reply
// with fewer registers than asked counts as no valid reply, so nothing is decoded from bytes
// that never arrived.
int32_t Completa(int32_t resultado, int quantidade) {
    return resultado == quantidade ? resultado : (resultado < 0 ? resultado : kSemResposta);
}

int32_t LerHolding(const Dispositivo& d, int registro, int quantidade, uint8_t* buffer, int capacidade) {
    return Completa(LerHoldingRegisters(static_cast<uint8_t>(d.EnderecoCadastro), registro, quantidade, buffer,
                                        capacidade),
                    quantidade);
}

// What the row gets besides the device's own fields.
struct DadosLinha {
    uint8_t gravacao = 255;
    uint8_t serial1 = 0;
    uint8_t serial2 = 0;
    uint8_t config1 = 0;
    uint8_t config2 = 0;
    uint8_t canais[10] = {};
    uint32_t canaisNG[10] = {};
};

// The ratio block as it arrives from 40001: TP and TC as floats least significant byte first,
// KE, connection type and TI.
void DecodificarRelacoes(const uint8_t* b, Dispositivo& d) {
    d.TP = LerFloat(b);
    d.TC = LerFloat(b + 4);
    d.KE = b[8] + 256 * b[9];
    d.TipoLigacao = b[10];
    d.TI = b[11];
    d.FC = 0;
}

// Ratios and the model's configuration bytes (all at the device's EnderecoCadastro); false
// when a read that the add depends on failed (shown).
bool LerRelacoesEModelo(Dispositivo& novo, DadosLinha& d) {
    // Sub-model 20 keeps its ratio block at 41001, whatever the model.
    const int base = InicioBlocoRelacoes(novo.Versao);
    uint8_t b[16] = {};
    int32_t r = 0;
    switch (novo.Modelo) {
    case 146:
        if ((r = LerHolding(novo, 40001, 8, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        d.gravacao = b[14] & 0x01;
        break;
    case 148: {
        if ((r = LerHolding(novo, 40001, 4, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        // The ratios come from the second read when it is complete; otherwise from the first,
        // which holds TP and TC only.
        uint8_t segunda[12] = {};
        if (LerHolding(novo, base, 6, segunda, sizeof segunda) == 6)
            std::memcpy(b, segunda, sizeof segunda);
        // Its recording mode (40008) is not read on this path.
        d.gravacao = 255;
        break;
    }
    case 149:
    case 151:
        if ((r = LerHolding(novo, 40001, 7, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        d.serial1 = b[12];
        if (ModeloDuasSeriais(novo.Modelo))
            d.serial2 = b[13];
        break;
    case 150:
        if ((r = LerHolding(novo, 40001, 8, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        d.serial1 = b[12];
        d.config1 = b[14];
        // Config2 lies in the register after 40008, which this read does not cover.
        break;
    case 176:
        LerEstadoDispositivo(novo);
        if ((r = LerHolding(novo, 40001, 7, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        d.serial1 = b[13];
        d.gravacao = novo.Recursos[recurso::kMemoriaMassa] ? (b[12] & 0x40) : 255;
        break;
    case 242:
    case 247:
        LerEstadoArmazenamento(novo);
        if ((r = LerHolding(novo, 40001, 7, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        d.serial1 = b[13];
        // No recording-mode source is read for these models here.
        d.gravacao = 255;
        break;
    default:
        if ((r = LerHolding(novo, base, 6, b, sizeof b)) < 0)
            return RecusarRequisicao(r);
        break;
    }
    DecodificarRelacoes(b, novo);
    return true;
}

// Integer division rounded to the nearest, a half to the even neighbour.
int32_t DividirArredondando(int32_t valor, int32_t divisor) {
    const int32_t q = valor / divisor;
    const int32_t resto = valor % divisor;
    if (2 * resto > divisor || (2 * resto == divisor && (q & 1)))
        return q + 1;
    return q;
}

// Mass-memory interval and channel codes; false when a read the add depends on failed (shown).
bool LerConfiguracaoMemoria(Dispositivo& novo, DadosLinha& d) {
    novo.IA = 0;
    if (ModeloMemoriaMassaClassica(novo.Modelo)) {
        uint8_t b[12] = {};
        const int32_t r = LerHolding(novo, 40257, 6, b, sizeof b);
        if (r < 0)
            return RecusarRequisicao(r);
        novo.IA = b[0] * 256 + b[1];
        std::memcpy(d.canais, b + 2, sizeof d.canais);
        return true;
    }
    const bool analisador = ModeloLeiauteNG(novo.Modelo) && !ModeloMemoriaAgregacao(novo.Modelo, novo.Versao);
    if (!analisador)
        return true;
    const int registro = ModeloBancoMMB(novo.Modelo, novo.Firmware) ? 43421 : 42101;
    uint8_t b[22] = {};
    const int32_t r = LerHolding(novo, registro, 11, b, sizeof b);
    if (r < 0) {
        // Shown, and the device is added without its mass-memory settings.
        MostrarErro(r);
        plataforma::CursorEspera(true);
        return true;
    }
    const bool palavrasInvertidas = ModeloPalavrasMMInvertidas(novo.Modelo, novo.Firmware);
    uint32_t palavras[11] = {};
    for (int k = 0; k < 11; ++k)
        palavras[k] = palavrasInvertidas ? b[2 * k] + 256u * b[2 * k + 1] : 256u * b[2 * k] + b[2 * k + 1];
    novo.IA = static_cast<int32_t>(palavras[0]);
    if (ModeloIntervaloMMSegundos(novo.Modelo, novo.Firmware))
        novo.IA = DividirArredondando(novo.IA, 60);
    std::copy(palavras + 1, palavras + 11, d.canaisNG);
    return true;
}

bool GravarLinha(QWidget* janela, const Dispositivo& novo, const QString& mac, const DadosLinha& d) {
    TTabela* t = Medidor();
    if (!t)
        return false;
    cadastro::AlteracaoMedidor a;
    a.NSerie = novo.NSerie;
    a.IPClient = novo.IP;
    a.EndModbus = novo.Endereco;
    a.Descricao = novo.Descricao;
    a.Status1 = 1;
    a.Status2 = 0;
    a.Modelo = novo.Modelo;
    a.Versao = novo.Versao;
    a.Firmware = novo.Firmware;
    a.IA = novo.IA;
    a.Gravacao = d.gravacao;
    for (int i = 0; i < cadastro::kCanaisMM; ++i) {
        a.G[size_t(i)] = d.canais[i];
        a.G_NG[size_t(i)] = d.canaisNG[i];
    }
    a.MMHabilitada = novo.Recursos[recurso::kMemoriaMassa] != 0;
    a.EAHabilitada = novo.Recursos[recurso::kEntradasAnalogicas] != 0;
    a.ESDigitaisHabilitada = novo.Recursos[recurso::kEntradasSaidas] != 0;
    a.TemperaturaHabilitada = novo.Recursos[recurso::kTemperatura] != 0;
    a.TP = DecimalDoFloat(novo.TP);
    a.TC = DecimalDoFloat(novo.TC);
    a.KE = novo.KE;
    a.TL = novo.TipoLigacao;
    a.TI = novo.TI;
    a.Serial1 = d.serial1;
    a.Serial2 = d.serial2;
    a.Config1 = d.config1;
    a.Config2 = d.config2;
    if (!mac.isEmpty())
        a.MACClient = mac;
    return cadastro::Incluir(janela, t, a, cadastro::CursorApos::LinhaGravada);
}

// The new row, of the device just made current, becomes the last selected device and the
// register's current row.
void LembrarDispositivo(int32_t nserie) {
    SalvarUltimoIP();
    TTabela* t = Medidor();
    if (!t)
        return;
    t->Refresh();
    cadastro::Reabrir(t, nserie);
}

// The unit id an own-unit-id model settles on: the one it answers for its serial number, or
// 255 (assigned to it here) when that answer is no usable unit id.
void AcertarEnderecoProprio(Dispositivo& novo) {
    plataforma::Esperar(10);
    const int32_t r = ReqLerEnderecoPorSerie(static_cast<uint32_t>(novo.NSerie));
    novo.EnderecoCadastro = novo.Endereco = r;
    if ((r >= 1 && r <= 247) || r == 255)
        return;
    novo.EnderecoCadastro = novo.Endereco = 255;
    ReqDefinirEnderecoPorSerie(static_cast<uint32_t>(novo.NSerie), 255);
    // The device takes a while to apply its new unit id.
    plataforma::Esperar(10000);
    ConectarDispositivo();
}

QString SeteDigitos(int64_t valor) { return QStringLiteral("%1").arg(valor, kTamanhoSerie, 10, QLatin1Char('0')); }

// Compares the typed serial number with the one the device keeps in 30001-30002; whenever the
// device's text differs (a read that failed leaves it 0) the operator chooses. False when the
// add is refused.
bool ConferirSerie(TFormAdicionar* janela, Dispositivo& novo) {
    QLineEdit* editSerie = janela->EditNSerie;
    uint8_t s[4] = {};
    LerInputRegisters(static_cast<uint8_t>(novo.EnderecoCadastro), 30001, 2, s, sizeof s);
    const uint32_t serie = static_cast<uint32_t>(LerInt32BE(s));
    const QString texto = SeteDigitos(serie);
    if (texto == editSerie->text())
        return true;
    const int resposta = plataforma::Mensagem(
        janela, QStringLiteral("ATENÇÃO"),
        QStringLiteral("O número de série informado parece estar incorreto! Deseja adicionar com o Número de série: ") +
            texto + QStringLiteral(" ?"),
        plataforma::Icone::Aviso, plataforma::BotaoSim | plataforma::BotaoNao);
    if (resposta != plataforma::BotaoSim) {
        plataforma::CursorEspera(false);
        return false;
    }
    // A serial number the register cannot hold (0 when the read failed) is not registered.
    if (serie < 1 || serie > 9999999)
        return Recusar(janela, editSerie, kSerieInvalida, plataforma::Icone::Erro);
    editSerie->setText(texto);
    novo.NSerie = static_cast<int32_t>(serie);
    // Two rows of one serial number would make the register ambiguous.
    bool cadastrada = false;
    {
        const principal::CursorMantido cursor;
        cadastrada = cadastro::LocalizarSerie(Medidor(), novo.NSerie);
    }
    if (cadastrada)
        return Recusar(janela, editSerie, kSerieCadastrada, plataforma::Icone::Aviso);
    return true;
}

// Everything the add asks of the device `novo` (its serial number and address set), in a
// conversation with it: connection, unit id, identification, description, settled unit id,
// ratios and settings, and its row. False when it was refused or failed (shown).
bool IdentificarEIncluir(TFormAdicionar* janela, Dispositivo& novo) {
    QLineEdit* editSerie = janela->EditNSerie;
    QLineEdit* editEnd = janela->EditEnd;
    QLineEdit* editDescr = janela->EditDescr;
    const ConversaCom conversa(novo);

    // Connect.
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    ConectarDispositivo();
    if (!SocketAtivo()) {
        plataforma::Mensagem(janela, kAtencao, QStringLiteral("Dispositivo não localizado"), plataforma::Icone::Erro);
        plataforma::CursorEspera(false);
        plataforma::Bip();
        return false;
    }

    // First unit id: a device with an Ethernet interface of its own answers its serial number
    // with its unit id; behind a converter it is unit 1.
    const bool interfacePropria = MacNaoConversor1 != 0 && MacNaoConversor2 != 0;
    if (interfacePropria) {
        const int32_t r = LerEnderecoPorSerie(static_cast<uint32_t>(novo.NSerie));
        // No device here answers for that serial number.
        if (r < 0)
            return RecusarRequisicao(r);
        novo.EnderecoCadastro = novo.Endereco = r;
    } else {
        novo.EnderecoCadastro = novo.Endereco = 1;
    }

    // Identification: model, sub-model and firmware are the first three bytes.
    uint8_t b[256] = {};
    uint8_t unidade = static_cast<uint8_t>(novo.EnderecoCadastro);
    int32_t r = LerIdentificacaoPorSerie(static_cast<uint32_t>(novo.NSerie), b, sizeof b, unidade);
    if (r >= 0)
        novo.EnderecoCadastro = unidade;
    const bool porSerie = r >= 3;
    if (!porSerie) {
        std::memset(b, 0, sizeof b);
        r = LerSlaveId(static_cast<uint8_t>(novo.EnderecoCadastro), b, sizeof b);
        // A reply too short to carry the identity, an empty one included, is no valid reply.
        if (r < 3)
            return RecusarRequisicao(r < 0 ? r : kSemResposta);
    }
    if (!ConferirModelo(janela, editEnd, r, b, novo))
        return false;
    // Behind a converter a serial number the device did not confirm is asked about.
    if (!porSerie && !interfacePropria && !ConferirSerie(janela, novo))
        return false;

    // Description.
    QString descricao = editDescr->text();
    if (descricao.isEmpty()) {
        descricao = NomeModelo(false, novo.Modelo) + QStringLiteral("_") + editSerie->text();
    } else if (!ConferirDescricao(janela, editDescr)) {
        return false;
    }
    // The register's field holds 30 characters.
    descricao.truncate(kTamanhoDescricao);
    novo.Descricao = descricao;

    // Settled unit id.
    if (ModeloEnderecoProprio(novo.Modelo))
        AcertarEnderecoProprio(novo);
    else
        novo.EnderecoCadastro = novo.Endereco = 1;

    return LerEIncluirDispositivo(janela, novo, QString());
}

// The device at unit id `endereco` at address `ip`: its model and serial number; false when
// it did not tell them (shown).
bool IdentificarUnidade(const QString& ip, int32_t endereco, int& modelo, uint32_t& serie) {
    Dispositivo unidade;
    unidade.IP = ip;
    unidade.Endereco = unidade.EnderecoCadastro = endereco;
    const ConversaCom conversa(unidade);
    const auto id = static_cast<uint8_t>(endereco);
    uint8_t b[256] = {};
    int32_t r = LerSlaveId(id, b, sizeof b);
    if (r < 1) {
        // Without its first byte there is no model code.
        MostrarErro(r < 0 ? r : kSemResposta);
        return false;
    }
    modelo = unidade.Modelo = b[0];
    uint8_t s[4] = {};
    r = LerInputRegisters(id, RegistroNumeroSerie(modelo), 2, s, sizeof s);
    if (r != 2) {
        MostrarErro(r < 0 ? r : kSemResposta);
        return false;
    }
    serie = static_cast<uint32_t>(LerInt32BE(s));
    // A number the serial edit cannot hold would be cut to another device's serial.
    if (serie < 1 || serie > 9999999) {
        MostrarErro(kSemResposta);
        return false;
    }
    if (stDisp[id].Usado == 1)
        AvisarRemocaoDisp(id);
    if (ModeloSemBlocoRelacoes(modelo))
        return true;
    uint8_t h[12] = {};
    r = LerHoldingRegisters(id, 40001, ModeloSoTPeTC(modelo) ? 4 : 6, h, sizeof h);
    if (r <= 0) {
        MostrarErro(r);
        return false;
    }
    return true;
}

} // namespace

// ---- Plain rules ---------------------------------------------------------------------------

bool DescricaoEmBranco(const QString& texto) {
    const int n = std::min<int>(static_cast<int>(texto.size()), kLimiteBranco);
    for (int i = 0; i < n; ++i)
        if (texto.at(i).unicode() >= 33)
            return false;
    return true;
}

QString SerieComSeteDigitos(const QString& texto, bool& ok) {
    const int valor = texto.toInt(&ok, 10);
    if (!ok)
        return texto;
    if (texto.size() >= kTamanhoSerie)
        return texto;
    // "%.7d": a negative number keeps its sign before the digits.
    return valor < 0 ? QStringLiteral("-") + SeteDigitos(-static_cast<int64_t>(valor)) : SeteDigitos(valor);
}

bool EnderecoIPValido(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return false;
    for (const QString& p : partes) {
        if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p.at(0) == QLatin1Char('0')))
            return false;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (p.toInt() > 255)
            return false;
    }
    return true;
}

// ---- Steps shared with the discovery window -------------------------------------------------

bool ConferirSerieDigitada(QWidget* janela, QLineEdit* editSerie, int32_t& serie) {
    // Seven digits, 1 to 9999999.
    bool convertido = false;
    const QString textoSerie = editSerie->text();
    serie = textoSerie.toInt(&convertido, 10);
    if (!convertido || textoSerie.size() != kTamanhoSerie || serie < 1 || serie > 9999999)
        return Recusar(janela, editSerie, kSerieInvalida, plataforma::Icone::Erro);
    return true;
}

bool ConferirNaoCadastrado(QWidget* janela, QLineEdit* editSerie, QLineEdit* editEnd, int32_t serie, const QString& ip) {
    TTabela* t = Medidor();
    if (!t)
        return true;
    bool serieCadastrada = false, ipCadastrado = false;
    {
        const principal::CursorMantido cursor;
        serieCadastrada = cadastro::LocalizarSerie(t, serie);
        ipCadastrado = !serieCadastrada && cadastro::LocalizarIP(t, ip);
    }
    if (serieCadastrada)
        return Recusar(janela, editSerie, kSerieCadastrada, plataforma::Icone::Aviso);
    if (ipCadastrado)
        return Recusar(janela, editEnd, QStringLiteral("Endereço já está cadastrado na rede!"), plataforma::Icone::Aviso);
    return true;
}

bool ConferirModelo(QWidget* janela, QLineEdit* editEnd, int32_t bytes, const uint8_t* identidade, Dispositivo& novo) {
    novo.Modelo = identidade[0];
    novo.Versao = identidade[1];
    novo.Firmware = identidade[2];
    // Model code 0 is no device: nothing of it goes into the register.
    if (ModeloNaoLocalizado(novo.Modelo))
        return Recusar(janela, editEnd, QStringLiteral("Dispositivo não localizado!"), plataforma::Icone::Nenhum);
    // A model this program does not know gets no row: nothing could read or show it as what it
    // is.
    if (!IdentificacaoReconhecida(bytes, identidade)) {
        AvisarIdentificacaoInvalida(janela);
        return false;
    }
    return true;
}

bool ConferirDescricao(QWidget* janela, QLineEdit* editDescr) {
    const QString descricao = editDescr->text();
    if (descricao.size() < 3)
        return Recusar(janela, editDescr, QStringLiteral("Descrição manual deve ter no minimo 3 caracteres!"),
                       plataforma::Icone::Erro);
    if (DescricaoEmBranco(descricao))
        return Recusar(janela, editDescr, QStringLiteral("O campo não pode ser preenchido só com espaços!"),
                       plataforma::Icone::Erro);
    return true;
}

bool LerEIncluirDispositivo(QWidget* janela, Dispositivo& novo, const QString& mac) {
    // The hardware readers also record the module, inputs and outputs they find: a device that
    // is not registered leaves the current device's record as it was.
    const HardwareLido doAtual = HardwareDoAtual();
    DadosLinha dados;
    if (!LerRelacoesEModelo(novo, dados) || !LerConfiguracaoMemoria(novo, dados)) {
        RestaurarHardware(doAtual);
        return false;
    }
    if (!GravarLinha(janela, novo, mac, dados)) {
        RestaurarHardware(doAtual);
        plataforma::CursorEspera(false);
        return false;
    }
    // The device as its row now describes it.
    novo.Gravacao = dados.gravacao;
    std::copy(std::begin(dados.canais), std::end(dados.canais), std::begin(novo.CanaisMM));
    return true;
}

void ReabrirNaLinhaDoCursor() {
    TTabela* t = Medidor();
    if (!t)
        return;
    cadastro::Reabrir(t, t->RecNo() > 0 ? cadastro::LerLinha(t).NSerie : 0);
}

// ---- The procedure -------------------------------------------------------------------------

bool AdicionarDispositivo(TFormAdicionar* janela) {
    // Adding writes the register: not at the read-only level.
    if (!janela || AcessoRestrito)
        return false;
    QLineEdit* editSerie = janela->EditNSerie;
    QLineEdit* editEnd = janela->EditEnd;

    int32_t serie = 0;
    if (!ConferirSerieDigitada(janela, editSerie, serie))
        return false;
    const QString ip = editEnd->text();
    if (!ConferirNaoCadastrado(janela, editSerie, editEnd, serie, ip))
        return false;

    // Only a dotted-quad address is tried: a name would be looked up on the network, and an
    // address that is no address is the operator's to correct, not a device that is silent.
    if (!EnderecoIPValido(ip))
        return Recusar(janela, editEnd, QStringLiteral("Endereço IP inválido!"), plataforma::Icone::Erro);

    // The device is asked as a device of its own; it is the current device only once its row
    // is written.
    Dispositivo novo;
    novo.NSerie = serie;
    novo.IP = ip;
    if (!IdentificarEIncluir(janela, novo))
        return false;
    TornarAtual(novo);
    LembrarDispositivo(novo.NSerie);

    VerificarVersaoFirmware(novo.Modelo, novo.Firmware);
    plataforma::CursorEspera(false);
    plataforma::ProcessarEventos();
    plataforma::Bip();
    return true;
}

void AdicionarPorEndereco(int32_t endereco) {
    // It ends in adding a device to the register.
    if (AcessoRestrito)
        return;
    // The unit ids are those at the address talked to now; the devices added meanwhile, made
    // current one after the other, do not move the next look-up elsewhere.
    const QString ip = DispositivoEmConversa().IP;
    for (;;) {
        if (!FormAdicionar || !EnderecoValido(endereco))
            return;
        // The window keeps what is filled here while this is non-zero.
        EnderecoAdicionar = endereco;
        int modelo = 0;
        uint32_t serie = 0;
        if (!IdentificarUnidade(ip, endereco, modelo, serie))
            return;

        TFormAdicionar* janela = FormAdicionar;
        // Seven digits, as the edit turns a shorter number once it is left.
        janela->EditNSerie->setText(SeteDigitos(serie));
        janela->EditEnd->clear();
        if (!ModeloSemBlocoRelacoes(modelo))
            janela->EditDescr->clear();
        plataforma::MostrarModal(janela);
        if (EstadoLeitura != kLeituraAdicionar)
            return;
        endereco = EnderecoAdicionar;
    }
}

// ---- The window ----------------------------------------------------------------------------

TFormAdicionar::TFormAdicionar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAdicionar"));
    // Single border, no close box, on top of the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    const auto Rotulo = [this](QLabel*& l, const char* nome) {
        l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
    };
    const auto Edit = [this](QLineEdit*& e, const char* nome, int tamanho) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        e->installEventFilter(this);
    };
    const auto Botao = [this](QPushButton*& b, const char* nome) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
    };
    Rotulo(LabelSerie, "LabelSerie");
    Rotulo(LabelEndereco, "LabelEndereco");
    Rotulo(LabelDescricao, "LabelDescricao");
    Edit(EditNSerie, "EditNSerie", kTamanhoSerie);
    Edit(EditEnd, "EditEnd", 15);
    Edit(EditDescr, "EditDescr", kTamanhoDescricao);
    Botao(BitBtnAdicionar, "BitBtnAdicionar");
    Botao(BitBtnCancelar, "BitBtnCancelar");
    Botao(igHelpButton1, "igHelpButton1");
    igHelpButton1->setText(QStringLiteral("?"));

    auto* campos = new QGridLayout;
    campos->addWidget(LabelSerie, 0, 0);
    campos->addWidget(EditNSerie, 0, 1);
    campos->addWidget(LabelEndereco, 1, 0);
    campos->addWidget(EditEnd, 1, 1);
    campos->addWidget(LabelDescricao, 2, 0);
    campos->addWidget(EditDescr, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(igHelpButton1);
    botoes->addStretch();
    botoes->addWidget(BitBtnAdicionar);
    botoes->addWidget(BitBtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    QPointer<TFormAdicionar> eu(this);
    connect(BitBtnAdicionar, &QPushButton::clicked, this, [eu] {
        ExecutarQuandoLivre([eu] {
            if (eu && eu->isVisible())
                eu->BitBtnAdicionarClick();
        }, eu->BitBtnAdicionar);
    });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });
    connect(igHelpButton1, &QPushButton::clicked, this, [this] {
        plataforma::AvisarAjudaIndisponivel(this);
    });
    // It talks to the device being added, not to the current one: a device made current
    // meanwhile (the one it just added) drops none of its clicks.
    JanelaSegueDispositivo(this);
    FormCreate();
}

TFormAdicionar::~TFormAdicionar() = default;

void TFormAdicionar::FormCreate() {
    setWindowTitle(QStringLiteral("Adicionar"));
    LabelSerie->setText(QStringLiteral("Série"));
    LabelEndereco->setText(QStringLiteral("Endereço IP"));
    LabelDescricao->setText(QStringLiteral("Descrição"));
    BitBtnAdicionar->setText(QStringLiteral("Adicionar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
}

void TFormAdicionar::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFormAdicionar::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        FormClose();
}

void TFormAdicionar::FormShow() {
    // From the menu the operator types everything; a caller that found the device has filled
    // the serial number (and, without a unit id, the address) already.
    if (EnderecoAdicionar == 0) {
        if (AdicaoManual == 1) {
            EditNSerie->setEnabled(true);
            EditNSerie->clear();
            EditEnd->clear();
        } else {
            EditNSerie->setEnabled(false);
        }
        EditDescr->clear();
    } else if (AdicaoManual == 1) {
        EditNSerie->setEnabled(true);
    }
    EditEnd->setFocus();
}

void TFormAdicionar::FormClose() {
    // Reopening moves to the first row; the row the cursor stood on (the added device's, or
    // the one before a refusal) stays the current one.
    ReabrirNaLinhaDoCursor();
}

bool TFormAdicionar::eventFilter(QObject* alvo, QEvent* evento) {
    const bool edit = alvo == EditNSerie || alvo == EditEnd || alvo == EditDescr;
    if (edit && evento->type() == QEvent::KeyPress)
        return EditNSerieKeyPress(static_cast<QKeyEvent*>(evento)->key());
    if (alvo == EditNSerie && evento->type() == QEvent::FocusOut) {
        // Leaving the edit for another control of this window, not the window losing focus.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            EditNSerieExit();
    }
    return QDialog::eventFilter(alvo, evento);
}

bool TFormAdicionar::EditNSerieKeyPress(int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

void TFormAdicionar::EditNSerieExit() {
    const QString texto = EditNSerie->text();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const QString serie = SerieComSeteDigitos(texto, ok);
    if (!ok) {
        plataforma::Mensagem(this, QStringLiteral("Erro"), QStringLiteral("\"%1\" não é um valor inteiro válido.").arg(texto),
                             plataforma::Icone::Erro);
        return;
    }
    if (serie != texto)
        EditNSerie->setText(serie);
}

void TFormAdicionar::BitBtnAdicionarClick() {
    // Adding writes the register: not at the read-only level.
    if (AcessoRestrito)
        return;
    BitBtnAdicionar->setEnabled(false);
    plataforma::CursorEspera(true);
    if (!AdicionarDispositivo(this)) {
        BitBtnAdicionar->setEnabled(true);
        plataforma::CursorEspera(false);
        return;
    }
    principal::AtualizarMenusCadastro();
    principal::HabilitarMenus(true);
    principal::MostrarCadastro(true);
    principal::MostrarDispositivoSelecionado();
    plataforma::CursorEspera(false);
    BitBtnAdicionar->setEnabled(true);
    if (AdicaoManual != 1) {
        Fechar();
        return;
    }
    if (plataforma::Mensagem(this, kAtencao, QStringLiteral("Dispositivo adicionado!\n\nDeseja adicionar outro?"),
                             plataforma::Icone::Pergunta,
                             plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim) {
        EditNSerie->clear();
        EditEnd->clear();
        EditDescr->clear();
        EditEnd->setFocus();
        return;
    }
    Fechar();
}

void TFormAdicionar::BitBtnCancelarClick() {
    EditNSerie->clear();
    EditEnd->clear();
    EditDescr->clear();
    EnderecoAdicionar = 0;
    EstadoLeitura = kLeituraAdicaoCancelada;
    QDialog::reject();
}

void TFormAdicionar::reject() { BitBtnCancelarClick(); }

void TFormAdicionar::Fechar() { QDialog::done(QDialog::Accepted); }

#include "moc_Adicionar.cpp"
