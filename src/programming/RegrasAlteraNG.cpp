/*
 * Rules between the device's registers and the fields of a parameter window. On reading, they tell
 * where a setting lives and turn raw bytes into field states, list indexes and text. Before a
 * write, typed text goes through checks that return an empty optional when they refuse it, and
 * limits through rules that return messages or a bool. No state is shared; decimals follow the
 * default QLocale, so another locale can read the same text differently.
 */
#include "programming/RegrasAlteraNG.h"

#include "core/CampoRelacao.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace alteracao_ng {

namespace {
bool Banco41(int modelo, int versao) { return DeslocamentoRegistros(modelo, versao) != 0; }
bool Bit(uint8_t b, int n) { return (b >> n) & 1; }

std::optional<double> Decimal(const QString& texto) {
    bool ok = false;
    const double v = QLocale().toDouble(texto, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
std::optional<int> Inteiro(const QString& texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}
} // namespace

const char* const kMsgElevacao = "Valor do Limite da Elevação deve ser maior que 100.00";
const char* const kMsgNominalInconsistente = "Valores inconsistentes. \nVerifique a tensão nominal.";

int RegistroBanco(int registro, int modelo, int versao) { return registro + DeslocamentoRegistros(modelo, versao); }

int RegistroRelacoes(int modelo, int versao, int firmware) {
    if (versao == 20 && !(modelo == 161 && firmware >= 40))
        return 41001;
    return 40001;
}

bool FlickerHabilitado(int modelo) { return modelo == 161; }

bool PercentilHabilitado(int modelo, int versao) {
    if ((modelo == 160 || modelo == 161) && (versao == 18 || versao == 19 || versao == 20))
        return false;
    return modelo == 161;
}

bool FundoEscalaVisivel(int modelo, int versao) { return Banco41(modelo, versao); }

bool ModeloQualidadeEstendida(int modelo, int versao) { return modelo == 161 && versao >= 48 && versao <= 51; }

bool ModeloComTag(int modelo, int versao) { return modelo == 161 && versao == 48; }

bool CamposTCTIDesabilitados(int modelo, int versao) {
    return versao == 1 || versao == 17 || versao == 19 || (modelo == 161 && (versao == 5 || versao == 50));
}

Bits40007 DecodificarBits(uint8_t b0, uint8_t b1) {
    // Bit 2 of b0 and bits 5 to 7 of b1 have no field, so the struct alone cannot rebuild the
    // register. A b0 of 0x0A sets freq60 and deslizante.
    Bits40007 b;
    b.agrupamentoGrupo = Bit(b0, 0);
    b.freq60 = Bit(b0, 1);
    b.deslizante = Bit(b0, 3);
    b.expurgaMomentaneos = Bit(b0, 4);
    b.trpLinear = Bit(b0, 5);
    b.eventosLinear = Bit(b0, 6);
    b.flicker230 = Bit(b0, 7);
    b.retornoTela = Bit(b1, 0);
    b.harmCorrenteAbsoluta = Bit(b1, 1);
    b.harmTensaoAbsoluta = Bit(b1, 2);
    b.expurgaTemporarios = Bit(b1, 3);
    b.expurgaInterrupLonga = Bit(b1, 4);
    return b;
}

QString TextoPercentual(float valor, bool elevacao) {
    const int largura = elevacao ? 5 : 4;
    // Written as a negated >= so that NaN also ends here and never reaches the integer conversion.
    if (!(valor >= 0.01f))
        return QString(largura, QLatin1Char('0'));
    // Far beyond any percent the device takes: capped so the conversion stays defined.
    const float centesimos = std::min(valor * 100.0f, 2.0e9f);
    // Truncates to whole hundredths: 5.0 becomes 500, shown as 0500, or 00500 with elevacao. The
    // width is a minimum, so larger values keep all their digits.
    const auto n = static_cast<long long>(centesimos);
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

double FatorUnidade(Unidade u) {
    switch (u) {
    case Unidade::kV: return 1000.0;
    case Unidade::MV: return 1000000.0;
    default: return 1.0;
    }
}

TextoTensao TextoTensaoNominal(double v) {
    TextoTensao t;
    if (v >= 0 && v < 1000) {
        t.unidade = Unidade::V;
        t.texto = TextoDecimal(v, 3);
    } else if (v >= 1000 && v < 1000000) {
        t.unidade = Unidade::kV;
        t.texto = TextoDecimal(v / 1000, 3);
    } else if (v >= 1000000 && v < 1000000000) {
        t.unidade = Unidade::MV;
        t.texto = TextoDecimal(v / 1000000, 3);
    } else {
        // Negative values, NaN and 1e9 or more land here: the text is still divided by 1000, but
        // no unit is chosen.
        t.unidade = Unidade::Manter;
        t.texto = TextoDecimal(v / 1000, 3);
    }
    return t;
}

TextoTensao TextoLimite(double v) {
    // kV starts just above 999.99, not at 1000: 999.995 is shown in kV here, while
    // TextoTensaoNominal keeps it in V.
    if (v > 999.99 && v < 1000000)
        return {Unidade::kV, TextoDecimal(v / 1000, 3)};
    if (v >= 1000000)
        return {Unidade::MV, TextoDecimal(v / 1000000, 3)};
    return {Unidade::V, TextoDecimal(v, 3)};
}

int ItemPercentil(uint8_t b0, uint8_t b1) {
    // The cast to int16_t makes 0xFF, 0xFF read as -1, which the range test turns into item 0; b0
    // = 3 with b1 = 0 gives item 3.
    const auto indice = static_cast<int16_t>(static_cast<uint16_t>(b0 | (b1 << 8)));
    return indice >= 0 && indice <= 4 ? indice : 0;
}

QString TextoModelo(int versao) {
    QString t = QStringLiteral("Quadrix NG Q");
    if (versao != 255)
        t += QStringLiteral("%1").arg(versao - 9, 2, 10, QLatin1Char('0'));
    return t;
}

QString TextoFirmware(uint8_t byte) { return DecimalParaPonto(TextoDecimal(byte * 0.1, 1)); }

QStringList ItensTipoLigacao() {
    // Each entry has to start with its two-digit code, because ItemTipoLigacao parses it from
    // there; the last entry doubles as its fallback.
    return {QStringLiteral("00 - Trifásico Estrela 3 Elementos 4 Fios"), QStringLiteral("01 - Bifásico"),
            QStringLiteral("02 - Monofásico"), QStringLiteral("48 - Trifásico Delta 3 Elementos"),
            QStringLiteral("49 - Trifásico Delta 2 Elementos")};
}

int ItemTipoLigacao(const QStringList& itens, int tl) {
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].left(2).toInt() == tl)
            return i;
    // With the list above, code 48 stops at index 3 and an unlisted code such as 7 ends at 4; an
    // empty list gives -1.
    return static_cast<int>(itens.size()) - 1;
}

int ContrasteDoByte(uint8_t baixo) { return baixo * 5; }

QString TagDosBytes(const uint8_t* bytes, int tamanho) {
    QString t;
    for (int i = 0; i < tamanho && bytes[i] != 0; ++i)
        t += QChar::fromLatin1(static_cast<char>(bytes[i]));
    return t;
}

std::optional<double> RelacaoValida(const QString& texto) {
    const auto v = Decimal(NormalizarDecimal(texto));
    if (!v || !RelacaoAceita(*v))
        return std::nullopt;
    return v;
}

bool TLValido(int tl) { return tl == 0 || tl == 1 || tl == 2 || tl == 48 || tl == 49; }

std::optional<int> TIValido(const QString& texto) {
    const auto v = Inteiro(texto);
    if (!v || *v < 0 || *v > 60)
        return std::nullopt;
    return v;
}

std::optional<int> EventoValido(const QString& texto) {
    // Refuses signs and blanks, which Inteiro would take, and digits of other scripts, which
    // isDigit accepts. An empty text passes the loop and is refused by Inteiro.
    for (QChar c : texto)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    return Inteiro(texto);
}

bool ElevacaoValida(int centesimos) { return centesimos >= 10000; }

QStringList MensagensLimites(double as, double ai, double ps, double pi) {
    const QString p = QStringLiteral("Valor dos limites inconsistentes. \n");
    QStringList m;
    // The negated comparisons make NaN fail as well, and equal limits pass. One wrong value can
    // give several messages: with 231, 202, 233 and 240 as arguments, the second, fourth and sixth
    // rules fail.
    if (!(as >= ai))
        m << p + QStringLiteral("Verifique os Limites Para Tensão Adequada.");
    if (!(as >= pi))
        m << p + QStringLiteral("Verifique o Limite Superior da Tensão Adequada e o Limite Inferior da Tensão Precária.");
    if (!(as <= ps))
        m << p + QStringLiteral("Verifique os Limites Superiores.");
    if (!(ai >= pi))
        m << p + QStringLiteral("Verifique os Limites Inferiores.");
    if (!(ai <= ps))
        m << p + QStringLiteral("Verifique o Limite Inferior da Tensão Adequada e o Superior da Tensão Precária.");
    if (!(ps >= pi))
        m << p + QStringLiteral("Verifique os Limites Para Tensão Precária.");
    return m;
}

bool NominalDentro(double nv, double as, double ai) { return !(nv < ai || nv > as); }

std::optional<int> UnidadeDigitada(const QString& texto) {
    const auto v = Inteiro(texto);
    if (!v || !((*v >= 1 && *v <= 247) || *v == 255))
        return std::nullopt;
    return v;
}

QString RepararNumero(const QString& texto) {
    QString t = texto;
    // Ends because each round removes at least one character. "12a3" loses the 3 with the
    // last-character cut and the a in the filter, and "12" is a number.
    while (!t.isEmpty() && !Decimal(t)) {
        QString novo;
        for (QChar c : t.left(t.size() - 1))
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
                novo += c;
        t = novo;
    }
    return t;
}

// With multiples of 5 the pair stays within 5 and 100: 95 rises to 100 and 100 stays, 10 falls to
// 5 and 5 stays.
int ContrasteAcima(int atual) { return atual <= 95 ? atual + 5 : atual; }
int ContrasteAbaixo(int atual) { return atual > 5 ? atual - 5 : atual; }
uint8_t ByteContraste(int percentual) { return static_cast<uint8_t>(percentual / 5); }

bool TagValida(const QString& tag) {
    const QByteArray b = tag.toLatin1();
    if (tag.size() > 16 || b.size() != tag.size())
        return false;
    for (int i = 0; i < tag.size(); ++i) {
        if (tag[i].unicode() > 0xFF)
            return false;
        const char c = b[i];
        // 0x3A is the colon, which directly follows 9. A zero byte is accepted, but TagDosBytes
        // ends the text at the first one when reading back.
        const bool ok = c == 0 || c == ' ' || c == '+' || c == '-' || (c >= 0x30 && c <= 0x3A) || c == '=' ||
                        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace alteracao_ng
