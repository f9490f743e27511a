/*
 * Turns a programming image into hexadecimal text closed by its CRC, reads such text back, and
 * tells the operator how either went. Saving runs from TextoArquivoProgramacao through
 * GravarArquivoProgramacao, whose result flags InformarGravacaoProgramacao turns into messages.
 * Loading runs from LerArquivoProgramacao to LerValoresProgramacao, which converts one value at a
 * time with LerHex and then compares CRCs. The reading and writing functions show nothing
 * themselves, so the caller passes their result on to the Informar functions. Both directions must
 * be given the same length and span, or the CRC will not be found or will not match.
 */
#include "core/ArquivoProgramacao.h"

#include "core/Geral.h"
#include "platform/ArquivoTexto.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int kValoresPorLinha = 16;

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Gives 0 to 15, or -1 for any other character; LerHex relies on the -1 to find where a number
// ends.
int DigitoHex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One "%X" conversion from `pos`: white space skipped, an optional sign, an optional "0x",
// then the digits. Fim when only white space was left; Falhou (nothing consumed but the
// white space) when the text there is no number.
enum class Conversao { Lido, Fim, Falhou };
Conversao LerHex(const QByteArray& texto, qsizetype& pos, uint8_t& valor) {
    const qsizetype n = texto.size();
    // The skipped white space is consumed even when the conversion then fails, since pos itself
    // moves here; the number is scanned with p, which reaches pos only on success.
    while (pos < n && Branco(texto[pos]))
        ++pos;
    if (pos >= n)
        return Conversao::Fim;
    qsizetype p = pos;
    bool negativo = false;
    if (texto[p] == '+' || texto[p] == '-') {
        negativo = texto[p] == '-';
        ++p;
    }
    // The prefix counts only with a digit behind it. In "0xG" the zero is read as the value 0 and
    // pos stops at the "x", where the next conversion fails.
    if (p + 2 < n && texto[p] == '0' && (texto[p + 1] == 'x' || texto[p + 1] == 'X') && DigitoHex(texto[p + 2]) >= 0)
        p += 2;
    if (p >= n || DigitoHex(texto[p]) < 0)
        return Conversao::Falhou;
    // Only the low eight bits count: the value of the last two digits.
    unsigned baixo = 0;
    while (p < n && DigitoHex(texto[p]) >= 0) {
        // Masking at each digit keeps the value from overflowing however long the number is: "1A3"
        // goes 0x01, 0x1A, 0xA3.
        baixo = ((baixo << 4) | unsigned(DigitoHex(texto[p]))) & 0xFFu;
        ++p;
    }
    // A minus sign gives the two's complement: "-1" becomes 0x100 - 0x01 = 0xFF. The mask matters
    // for "-0", where 0x100 has to become 0.
    valor = static_cast<uint8_t>(negativo ? (0x100u - baixo) & 0xFFu : baixo);
    pos = p;
    return Conversao::Lido;
}

} // namespace

QByteArray TextoArquivoProgramacao(const uint8_t* imagem, int tamanho, int span) {
    // Covers the first span bytes of the image, which may differ from tamanho; the start value
    // 0xFFFF must be the same as in LerValoresProgramacao.
    const uint16_t crc = CalculaCRC16(static_cast<uint32_t>(span), imagem, 0xFFFF);
    QByteArray texto;
    const int valores = tamanho + 2;
    // Two digits and a separator per value, plus one more byte for each CR LF. With 16 image bytes
    // there are 18 values: 55 bytes reserved, 54 used.
    texto.reserve(3 * valores + valores / kValoresPorLinha);
    static const char kDigitos[] = "0123456789ABCDEF";
    for (int i = 0; i < valores; ++i) {
        // The two positions after the image hold the CRC: a CRC of 0x1234 ends the text with "12
        // 34".
        const uint8_t v = i < tamanho ? imagem[i] : i == tamanho ? uint8_t(crc >> 8) : uint8_t(crc & 0xFF);
        // Separators go before a value, so none trails the last one: value 15 follows a blank,
        // value 16 a CR LF.
        if (i > 0)
            texto.append(i % kValoresPorLinha == 0 ? "\r\n" : " ");
        texto.append(kDigitos[v >> 4]).append(kDigitos[v & 0x0F]);
    }
    return texto;
}

ResultadoGravacaoProgramacao GravarArquivoProgramacao(const QString& caminho, const uint8_t* imagem, int tamanho,
                                                      int span) {
    ResultadoGravacaoProgramacao r;
    const QByteArray texto = TextoArquivoProgramacao(imagem, tamanho, span);
    // Replaces an earlier file only once the whole text reached the disk.
    plataforma::ArquivoTexto arquivo;
    if (!arquivo.Abrir(caminho))
        return r;
    r.criado = true;
    // A failure in either step counts as a failed write, and Descarregar is not tried after
    // EscreverBytes failed.
    r.escrito = arquivo.EscreverBytes(texto) && arquivo.Descarregar();
    if (!r.escrito) {
        // Reported as a failed write, never a second time as a failed close.
        arquivo.Descartar();
        r.fechado = true;
        return r;
    }
    r.fechado = arquivo.Fechar();
    return r;
}

ResultadoLeituraProgramacao LerValoresProgramacao(const QByteArray& texto, int tamanho, int span, uint8_t* buffer) {
    const int valores = tamanho + 2;
    // Clears the two CRC places as well, so values not reached by the loop are 0 and not remains
    // of an earlier load.
    std::fill(buffer, buffer + valores, uint8_t(0));
    qsizetype pos = 0;
    for (int i = 0; i < valores; ++i) {
        uint8_t v = 0;
        const Conversao c = LerHex(texto, pos, v);
        // Returns before the CRC check with the values read so far already in buffer, so the
        // caller must use the buffer only on Carregado.
        if (c == Conversao::Fim)
            return ResultadoLeituraProgramacao::PoucosValores;
        // A failed conversion consumes nothing, so every later one fails at the same place.
        if (c == Conversao::Falhou)
            break;
        buffer[i] = v;
    }
    const uint16_t crc = CalculaCRC16(static_cast<uint32_t>(span), buffer, 0xFFFF);
    // Joins the bytes in the order they were written, high first: 0x12 and 0x34 give 0x1234.
    const uint16_t gravado = uint16_t(buffer[tamanho] << 8 | buffer[tamanho + 1]);
    return crc == gravado ? ResultadoLeituraProgramacao::Carregado : ResultadoLeituraProgramacao::Corrompido;
}

ResultadoLeituraProgramacao LerArquivoProgramacao(const QString& caminho, int tamanho, int span, uint8_t* buffer) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return ResultadoLeituraProgramacao::NaoAberto;
    // A file of this format is a few hundred bytes; a large file chosen by mistake is read
    // no further than its first megabyte (text after the last value is never used anyway).
    constexpr qint64 kLimite = 1 << 20;
    const QByteArray texto = arquivo.read(kLimite);
    arquivo.close();
    return LerValoresProgramacao(texto, tamanho, span, buffer);
}

QString EscolherArquivoGravacaoProgramacao(QWidget* pai) {
    return plataforma::Dialogos().SalvarArquivo(pai, QStringLiteral("Salvar Programa"), QString(),
                                                QStringLiteral("Arquivo Programação|*.txt"), QStringLiteral("txt"));
}

QString EscolherArquivoLeituraProgramacao(QWidget* pai, const QString& titulo) {
    return plataforma::Dialogos().AbrirArquivo(pai, titulo, QString(),
                                               QStringLiteral("Arquivo de Programação|*.txt"));
}

bool InformarGravacaoProgramacao(QWidget* pai, const ResultadoGravacaoProgramacao& resultado) {
    using plataforma::Icone;
    const QString erroArquivo = QStringLiteral("Erro de Arquivo");
    // When creation failed the other two flags are still false; returning here keeps their
    // messages from following this one.
    if (!resultado.criado) {
        plataforma::Mensagem(pai, erroArquivo, QStringLiteral("Erro ao gerar arquivo de registros!"), Icone::Erro);
        return false;
    }
    if (!resultado.escrito)
        plataforma::Mensagem(pai, erroArquivo, QStringLiteral("Erro ao gravar arquivo de registros!"), Icone::Erro);
    if (!resultado.fechado)
        plataforma::Mensagem(pai, QStringLiteral("AVISO"), QStringLiteral("Erro de arquivo!"), Icone::Erro);
    // Reached with a failure already shown above, so only the result is left to return.
    if (!resultado.Gravado())
        return false;
    plataforma::Mensagem(pai, QStringLiteral("AVISO"), QStringLiteral("Programação salva!"), Icone::Aviso);
    return true;
}

bool InformarFalhaLeituraProgramacao(QWidget* pai, ResultadoLeituraProgramacao resultado,
                                     const LegendasLeituraProgramacao& l) {
    // Each failure shows its fixed text under the caption and icon the window chose, then falls
    // out to the common false.
    switch (resultado) {
    case ResultadoLeituraProgramacao::Carregado:
        return true;
    case ResultadoLeituraProgramacao::NaoAberto:
        plataforma::Mensagem(pai, l.naoAberto, QStringLiteral("Não foi possível abrir o arquivo de programação!"),
                             l.iconeNaoAberto);
        break;
    case ResultadoLeituraProgramacao::PoucosValores:
        plataforma::Mensagem(pai, l.poucosValores, QStringLiteral("Não foi possível ler o arquivo de programação!"),
                             l.iconePoucosValores);
        break;
    case ResultadoLeituraProgramacao::Corrompido:
        plataforma::Mensagem(pai, l.corrompido, QStringLiteral("Arquivo de programação corrompido!"),
                             l.iconeCorrompido);
        break;
    }
    return false;
}

void InformarArquivoCarregado(QWidget* pai, const LegendasLeituraProgramacao& l) {
    plataforma::Mensagem(pai, l.carregado, QStringLiteral("Arquivo Carregado"), l.iconeCarregado);
}
