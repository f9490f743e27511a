// Program-wide export settings, the scrambling of export text and the one writer every
// export file goes through.
#pragma once

#include "platform/ArquivoTexto.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

extern QString DiretorioExportacao;      // export folder
extern uint8_t CriptografarExportacao;   // 1: the exports that support it write scrambled text
extern uint8_t ExportacaoCancelada;      // 1 when the export-settings window was cancelled
// The maker's registry key: "Criptografar" and the saving folder "diretorioSalvar".
extern const QString kChaveFabricante;

// 1 when a file can be created in DiretorioExportacao, else shows
// "Local para salvar os arquivos é inválido!" and returns 0. Probes with a uniquely named
// temporary file, so no file of the operator is ever touched.
int ValidarDiretorioExportacao();

// Where a save dialog starts: a proposed name without a folder is placed in
// DiretorioExportacao (the folder itself when there is no name); a name with a folder, such
// as the one the operator chose last, stays as it is.
QString CaminhoInicialSalvar(const QString& nome);

// A download window whose read failed: what it shows is not the device's data, and an
// export of it is refused. "Erro de Leitura!" under "Atenção" with the error icon.
void MostrarErroLeitura(QWidget* janela);

// With embaralhar set, every byte shifted by the program's fixed constant (mod 256);
// otherwise the text unchanged.
QByteArray EmbaralharTexto(const QByteArray& texto, bool embaralhar);
constexpr uint8_t kConstanteEmbaralhamento = 0x3D;

// ---- Export files ---------------------------------------------------------------------------

// Whether an export writes scrambled text.
enum class Embaralhamento {
    Nunca,            // an export without a scrambled form: always plain
    ConformeAjuste,   // an export that supports it: scrambled while CriptografarExportacao is set
    Sempre,           // scrambled whatever the setting (a file saved with the scrambled extension)
};

// A file name joined from parts, each cleaned with plataforma::LimparNomeArquivo: parts built
// from operator or device text (tags, descriptions, codes typed in a field) cannot leave the
// folder the file goes into.
QString NomeArquivoExportacao(const QStringList& partes);

// Writes one export file: created, written and closed within the export, in ISO-8859-1 with
// CRLF line ends (a character outside ISO-8859-1 becomes "?"), scrambled with EmbaralharTexto
// as the export's Embaralhamento says. Pieces are gathered in one buffer and go to the file a
// block at a time, so an export of hundreds of thousands of lines costs time in proportion to
// its size.
//
// A failure (unusable folder, file not created, a write or the final flush refused) is shown
// once: the folder check with its own message, any other failure as "Não foi possível gravar
// o arquivo <caminho>." (with the reason when the folder takes no temporary file). After a failure nothing more is written, every call returns false and
// so does Fechar, so a cut-off file is never taken for a finished export.
//
// The lines go to a temporary file in the same folder, which takes the file's name only at a
// Fechar that succeeds: after a failure an earlier file of that name is untouched, a new
// name stays absent, and no temporary file is left.
//
//   EscritorExportacao arq(Embaralhamento::ConformeAjuste, this);
//   if (!arq.AbrirNaPastaExportacao({QStringLiteral("Prodist_"), tag, QStringLiteral(".zdq")}))
//       return;
//   for (...) arq.EscreverLinha(linha);
//   if (!arq.Fechar()) return;   // already reported
class EscritorExportacao {
public:
    explicit EscritorExportacao(Embaralhamento modo = Embaralhamento::Nunca, QWidget* pai = nullptr);
    ~EscritorExportacao();   // a file still open is given up, silently: only Fechar keeps one
    EscritorExportacao(const EscritorExportacao&) = delete;
    EscritorExportacao& operator=(const EscritorExportacao&) = delete;

    // In DiretorioExportacao: checks the folder (ValidarDiretorioExportacao and its message),
    // then creates the file named NomeArquivoExportacao(partes).
    bool AbrirNaPastaExportacao(const QStringList& partes);
    // A file the operator chose with the save dialog: its path is used as given.
    bool Abrir(const QString& caminho);

    bool Escrever(const QString& texto);             // texto, no line end
    bool EscreverLinha(const QString& texto = {});   // texto + CR LF

    // Flushes and closes. True only when the file was created and every byte reached it.
    bool Fechar();

    // An export whose own message for a failed file differs: every failure after the folder
    // check is shown with this text (the same icon, and `titulo` as caption when given)
    // instead of the path message.
    void DefinirMensagemFalha(const QString& texto, const QString& titulo = {}) {
        mensagemFalha_ = texto;
        tituloFalha_ = titulo;
    }

    bool Falhou() const { return falhou_; }
    bool Embaralhado() const { return embaralhar_; }
    QString Caminho() const { return arquivo_.Caminho(); }

private:
    bool Gravar(const QString& texto, bool fimDeLinha);
    bool Descarregar();
    void Falhar();

    Embaralhamento modo_;
    QWidget* pai_;
    plataforma::ArquivoTexto arquivo_;
    QByteArray pendente_;   // ISO-8859-1 bytes not yet handed to the file, never scrambled
    QString mensagemFalha_;
    QString tituloFalha_;
    bool embaralhar_ = false;
    bool falhou_ = false;
};

// Test seam: the next export file fails as on a full disk, at its next write (the line
// written next) or at its final flush and close.
enum class MomentoFalhaExportacao { Escrita, Fechamento };
void FalharProximaGravacaoExportacao(MomentoFalhaExportacao momento = MomentoFalhaExportacao::Escrita);
