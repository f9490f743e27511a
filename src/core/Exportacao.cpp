#include "core/Exportacao.h"

#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString DiretorioExportacao;
const QString kChaveFabricante = QStringLiteral("Software\\VESK\\FendroTCP\\Criptografia");
uint8_t CriptografarExportacao = 1;
uint8_t ExportacaoCancelada = 0;

namespace {
bool falharProximaGravacao = false;
constexpr qsizetype kBlocoGravacao = 64 * 1024;

plataforma::RegistroReset reset([] {
    DiretorioExportacao.clear();
    CriptografarExportacao = 1;
    ExportacaoCancelada = 0;
    falharProximaGravacao = false;
});
} // namespace

int ValidarDiretorioExportacao() {
    bool ok = false;
    if (!DiretorioExportacao.isEmpty() && QDir(DiretorioExportacao).exists()) {
        QTemporaryFile sonda(QDir(DiretorioExportacao).filePath(QStringLiteral("xelorread-teste-XXXXXX.tmp")));
        ok = sonda.open();   // removed again when it goes out of scope
    }
    if (ok)
        return 1;
    plataforma::CursorEspera(false);
    plataforma::Mensagem(nullptr, QStringLiteral("Aviso"), QStringLiteral("Local para salvar os arquivos é inválido!"),
                         plataforma::Icone::Erro);
    return 0;
}

QString CaminhoInicialSalvar(const QString& nome) {
    if (DiretorioExportacao.isEmpty() || QFileInfo(nome).isAbsolute())
        return nome;
    return nome.isEmpty() ? DiretorioExportacao : QDir(DiretorioExportacao).filePath(nome);
}

void MostrarErroLeitura(QWidget* janela) {
    plataforma::Mensagem(janela, QStringLiteral("Atenção"), QStringLiteral("Erro de Leitura!"), plataforma::Icone::Erro);
}

QByteArray EmbaralharTexto(const QByteArray& texto, bool embaralhar) {
    if (!embaralhar)
        return texto;
    QByteArray saida(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        saida[i] = static_cast<char>(static_cast<uint8_t>(texto[i]) + kConstanteEmbaralhamento);
    return saida;
}

QString NomeArquivoExportacao(const QStringList& partes) {
    QString nome;
    for (const QString& parte : partes)
        nome += plataforma::LimparNomeArquivo(parte);
    return nome;
}

void FalharProximaGravacaoExportacao(MomentoFalhaExportacao momento) {
    if (momento == MomentoFalhaExportacao::Fechamento)
        plataforma::FalharProximoFechamentoArquivo();
    else
        falharProximaGravacao = true;
}

EscritorExportacao::EscritorExportacao(Embaralhamento modo, QWidget* pai) : modo_(modo), pai_(pai) {}

// A file not closed on purpose (an export abandoned half-way) is given up by the file's own
// destructor: the earlier file stays, no partial file takes its name.
EscritorExportacao::~EscritorExportacao() = default;

bool EscritorExportacao::AbrirNaPastaExportacao(const QStringList& partes) {
    if (arquivo_.Aberto())
        Fechar();
    if (!ValidarDiretorioExportacao()) {
        falhou_ = true;   // reported by the folder check
        return false;
    }
    return Abrir(QDir(DiretorioExportacao).filePath(NomeArquivoExportacao(partes)));
}

bool EscritorExportacao::Abrir(const QString& caminho) {
    if (arquivo_.Aberto())
        Fechar();
    falhou_ = false;
    pendente_.resize(0);
    // The setting as it is when the file is created holds for the whole file.
    embaralhar_ = modo_ == Embaralhamento::Sempre ||
                  (modo_ == Embaralhamento::ConformeAjuste && CriptografarExportacao != 0);
    if (!arquivo_.Abrir(caminho)) {
        Falhar();
        return false;
    }
    return true;
}

bool EscritorExportacao::Escrever(const QString& texto) { return Gravar(texto, false); }

bool EscritorExportacao::EscreverLinha(const QString& texto) { return Gravar(texto, true); }

bool EscritorExportacao::Gravar(const QString& texto, bool fimDeLinha) {
    if (falhou_ || !arquivo_.Aberto())
        return false;
    if (falharProximaGravacao) {
        falharProximaGravacao = false;
        Falhar();
        return false;
    }
    plataforma::AnexarLatin1(pendente_, texto);
    if (fimDeLinha)
        pendente_.append("\r\n", 2);
    return pendente_.size() < kBlocoGravacao || Descarregar();
}

bool EscritorExportacao::Descarregar() {
    if (pendente_.isEmpty())
        return true;
    // Scrambling is byte by byte, so a block scrambled at once equals its pieces scrambled
    // one by one; line ends are scrambled with the rest.
    const bool gravado = arquivo_.EscreverBytes(EmbaralharTexto(pendente_, embaralhar_));
    pendente_.resize(0);   // keeps the buffer's capacity for the next block
    if (!gravado)
        Falhar();
    return gravado;
}

bool EscritorExportacao::Fechar() {
    if (!arquivo_.Aberto())
        return false;
    if (!falhou_)
        Descarregar();
    const bool gravado = arquivo_.Fechar();
    if (!gravado && !falhou_)
        Falhar();
    return gravado && !falhou_;
}

void EscritorExportacao::Falhar() {
    falhou_ = true;
    // Before the message: while it is up, neither a cut-off file nor the temporary one exists.
    arquivo_.Descartar();
    plataforma::CursorEspera(false);
    plataforma::Mensagem(pai_, tituloFalha_.isEmpty() ? QStringLiteral("Aviso") : tituloFalha_,
                         mensagemFalha_.isEmpty() ? arquivo_.Erro() : mensagemFalha_,
                         plataforma::Icone::Erro);
}
