/*
 * Turns a device's model, sub-model and firmware into the register runs, limits and byte layouts
 * its IoT settings use. The text part picks a layout by firmware threshold, then cuts and pads
 * texts to fit its runs. The list part picks the interval and list registers, their byte order and
 * their length, and converts codes in both directions. The LoRa part packs options and keys into
 * bytes and unpacks them. The functions keep no changing state and send nothing themselves.
 */
#include "programming/RegrasIot.h"

#include "core/RegrasModelo.h"

#include <algorithm>
#include <cctype>

namespace alteracao {

// ---- MQTT texts ---------------------------------------------------------------------------

const CamposMqtt& Campos(LeiauteMqtt leiaute) {
    // token, description, URL, port, user name, topic: first register, registers, characters.
    static const CamposMqtt kLeiautes[] = {
        {{43401, 13, 25}, {43441, 10, 19}, {43461, 16, 31}, {43477, 3, 5}, {43480, 13, 25}, {}},
        {{43512, 30, 60}, {43542, 10, 20}, {43461, 35, 70}, {43496, 3, 5}, {43499, 13, 26}, {43552, 20, 40}},
        {{43512, 35, 70}, {43547, 13, 26}, {43461, 35, 70}, {43496, 3, 5}, {43499, 13, 26}, {43560, 30, 60}},
        {{43518, 35, 70}, {43553, 13, 26}, {43461, 35, 70}, {43496, 3, 5}, {43499, 19, 38}, {43566, 30, 60}},
    };
    // The enum value is the row index, so the rows must stay in the order A, B, C, D; the empty
    // last entry of row A is a topic without registers.
    return kLeiautes[static_cast<int>(leiaute)];
}

// Picks the newest layout whose first firmware the device has reached. Model 176 with sub-model
// 255 takes {47, 70, 74}, so firmware 60 fails D and C and gets B.
std::optional<LeiauteMqtt> LeiauteDoDispositivo(int modelo, int versao, int firmware) {
    using L = LeiauteMqtt;
    // First firmware of layouts B, C and D by model and sub-model (0: from the start).
    struct Faixa {
        int b, c, d;
    };
    Faixa f;
    if (modelo == 176) {
        if (versao == 3)
            f = {0, 70, 74};
        else if (versao == 1)
            f = {74, 74, 74};
        else
            f = {47, 70, 74};
    } else if (modelo == 242 || modelo == 247) {
        f = {0, 27, 32};
    } else if (ModeloSerie242(modelo)) {
        f = {0, 0, 0};
    } else {
        return std::nullopt;
    }
    // Newest first, as thresholds may be equal: with {74, 74, 74} firmware 73 is A and 74 goes
    // straight to D.
    if (firmware >= f.d)
        return L::D;
    if (firmware >= f.c)
        return L::C;
    if (firmware >= f.b)
        return L::B;
    return L::A;
}

CamposMqtt CamposLumbra(int versao, int firmware) {
    // Model 176 has thresholds for every sub-model, so the optional is never empty here. The copy
    // keeps the shared table untouched by the clearing below.
    CamposMqtt c = Campos(*LeiauteDoDispositivo(176, versao, firmware));
    const bool rede = (versao == 255 && firmware >= 45) || versao == 3;
    if (!rede)
        c.url = c.porta = c.usuario = c.topico = {};
    if (!((versao == 255 && firmware > 38) || versao == 3))
        c.descricao = {};
    if (versao == 1)
        c.token.maximo = 25;
    return c;
}

std::vector<int> Partes(int registros, int parte) {
    std::vector<int> p;
    // 35 registers in parts of 20 give {20, 15}; with part 0 they are one request, and a run of 0
    // registers gives no request at all.
    if (parte <= 0)
        parte = registros;
    for (int feito = 0; feito < registros; feito += parte)
        p.push_back(std::min(parte, registros - feito));
    return p;
}

QByteArray BytesTexto(const QString& texto, int registros) {
    // Cutting first keeps the fill count from going negative. A text that fills the run gets no
    // zero after it.
    QByteArray b = texto.toLatin1().left(registros * 2);
    b.append(registros * 2 - b.size(), '\0');
    return b;
}

int CodigoEntradaIot(const QString& entrada) {
    bool ok = false;
    const int codigo = entrada.left(4).toInt(&ok);
    return ok ? codigo : -1;
}

// ---- Quantity list registers ---------------------------------------------------------------

ListaIot LeiauteListaIot(int modelo, int versao, int firmware) {
    if (modelo == 176) {
        if (firmware >= 66)
            return {42101, 42102, false, 20};
        return {43421, 43422, true, versao == 3 || firmware >= 64 ? 20 : 10};
    }
    if ((modelo == 242 || modelo == 247) && firmware < 25)
        return {43421, 43422, true, 10};
    return {42101, 42102, false, 20};
}

int MaximoGrandezasIot(int modelo, int firmware, int interface, int dr) {
    if ((modelo == 176 && firmware < 64) || (modelo == 242 && firmware < 25))
        return 10;
    const bool estendido = (Em(modelo, {243, 248}) && firmware >= 34) || (Em(modelo, {242, 247}) && firmware >= 67) ||
                           (Em(modelo, {246, 250}) && firmware >= 24) || (Em(modelo, {245, 249}) && firmware >= 26) ||
                           (modelo == 244 && firmware >= 27);
    int maximo;
    // Interface 4 is decided before the data rate, which it ignores. Elsewhere a dr of -1 matches
    // neither rate test and can reach 50.
    if (interface == 4)
        maximo = estendido ? 50 : 20;
    else if (interface == 8 && !estendido)
        maximo = 10;
    else if (dr >= 0 && dr <= 2)
        maximo = 10;
    else if (dr == 3)
        maximo = 25;
    else
        maximo = 50;
    return modelo == 176 ? std::min(maximo, 20) : maximo;
}

bool IntervaloEmMinutos(int versao, int firmware) {
    return versao == 3 || (firmware >= 40 && versao != 1) || (firmware >= 41 && versao == 1);
}

QString TextoContadorIot(int quantidade, int maximo, bool notaLora) {
    return QStringLiteral("Selecionadas (%1/%2").arg(quantidade).arg(maximo) +
           (notaLora ? QString::fromUtf8("):    *LoRa envia até 10 grandezas") : QStringLiteral("):"));
}

QByteArray BytesListaIot(const std::vector<int>& codigos, int registros, bool baixoPrimeiro) {
    QByteArray b;
    for (int i = 0; i < registros; ++i) {
        // Code 2 becomes 02 00 low byte first and 00 02 otherwise. Codes past `registros` are
        // dropped.
        const uint16_t v = size_t(i) < codigos.size() ? static_cast<uint16_t>(codigos[size_t(i)]) : kSemEntrada;
        const char alto = char(v >> 8), baixo = char(v & 0xFF);
        b.append(baixoPrimeiro ? baixo : alto).append(baixoPrimeiro ? alto : baixo);
    }
    return b;
}

std::vector<int> CodigosListaIot(const uint8_t* bytes, int registros, bool baixoPrimeiro) {
    std::vector<int> c;
    for (int i = 0; i < registros; ++i) {
        const uint8_t p = bytes[2 * i], s = bytes[2 * i + 1];
        // Unused entries come back as 65535 and stay in the result, which has `registros` values;
        // `bytes` must hold twice as many.
        c.push_back(baixoPrimeiro ? (s << 8 | p) : (p << 8 | s));
    }
    return c;
}

std::vector<std::pair<int, int>> RequisicoesListaIot(int primeiro, int registros) {
    std::vector<std::pair<int, int>> r;
    int registro = primeiro;
    for (int feito = 0; feito < registros;) {
        // The list is not contiguous: 50 codes from 42101 go as (42101, 20), (42201, 20), (42221,
        // 10). The first part is at most 20, so the count meets this test exactly.
        if (feito == 20)
            registro = kSegundaParteLista;
        const int n = std::min(20, registros - feito);
        r.emplace_back(registro, n);
        registro += n;
        feito += n;
    }
    return r;
}

// ---- LoRa ----------------------------------------------------------------------------------

QString BytesParaHex(const uint8_t* bytes, int quantidade) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), quantidade).toHex());
}

std::optional<QByteArray> HexParaBytes(const QString& texto, int tamanho) {
    if (texto.size() > 2 * tamanho)
        return std::nullopt;
    QByteArray b(tamanho, '\0');
    for (int i = 0; i < texto.size(); i += 2) {
        bool ok = false;
        const int v = texto.mid(i, 2).toInt(&ok, 16);
        // toInt takes a sign or blanks: only digits count.
        const bool digitos = std::all_of(texto.begin() + i, texto.begin() + std::min<int>(i + 2, texto.size()),
                                         [](QChar c) { return std::isxdigit(c.unicode()) && c.unicode() < 128; });
        if (!ok || !digitos)
            return std::nullopt;
        // An odd last digit lands in the low half: "abc" into 4 bytes gives ab 0c 00 00.
        b[i / 2] = char(v);
    }
    return b;
}

OpcoesLora OpcoesLoraDoRegistro(uint8_t alto, uint8_t baixo) {
    OpcoesLora o;
    o.rede = baixo & 1;
    o.adr = (baixo >> 1) & 1;
    o.ativacao = (baixo >> 2) & 1;
    o.confirmacao = baixo & 0x08;
    o.classe = (baixo >> 4) & 1;
    o.dr = baixo >> 5;
    o.retransmissoes = alto & 0x07;
    o.atraso = (alto >> 3) & 1;
    return o;
}

std::array<uint8_t, 2> RegistroDasOpcoesLora(const OpcoesLora& o, bool comAtraso, uint8_t altoLido) {
    const uint8_t baixo = static_cast<uint8_t>((o.rede & 1) | (o.adr & 1) << 1 | (o.ativacao & 1) << 2 |
                                               (o.confirmacao ? 0x08 : 0) | (o.classe & 1) << 4 | (o.dr & 7) << 5);
    // Replaces the low three bits and keeps the others as read: 0x4A with 2 retransmissions,
    // comAtraso and atraso 0 becomes 0x42.
    uint8_t alto = static_cast<uint8_t>((altoLido & 0xF8) | (o.retransmissoes & 7));
    if (comAtraso && o.atraso >= 0)
        alto = static_cast<uint8_t>((alto & ~0x08) | (o.atraso & 1) << 3);
    return {alto, baixo};
}

} // namespace alteracao
