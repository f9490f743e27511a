// Text files written by the exports, in the byte format other tools read: ISO-8859-1, one
// byte a character (a character outside ISO-8859-1 becomes "?"), lines ended by CRLF.
// Scrambled exports write their bytes as they are. A failure to open, write or flush is
// remembered and reported by Fechar, so an export never reports success over a lost file.
//
// A file created with Abrir is written to a temporary file in the same folder, which takes
// the file's name only when Fechar succeeds: a save that fails (full disk, a write refused)
// or is never closed leaves the earlier file as it was, or no file at all, and no temporary
// file behind. Where no temporary file can be made beside it, the save is refused.
//
//   plataforma::ArquivoTexto arq;
//   arq.Abrir(caminho);
//   arq.EscreverLinha(QStringLiteral("Tensão"));
//   if (!arq.Fechar()) plataforma::Mensagem(this, "Aviso", arq.Erro(), Icone::Erro);
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFileDevice;

namespace plataforma {

// The ISO-8859-1 bytes of a text; each character outside ISO-8859-1 (a surrogate pair
// counts as one character) becomes "?".
QByteArray TextoLatin1(const QString& texto);
// The same bytes appended to `destino`, for writers that gather many lines in one buffer.
void AnexarLatin1(QByteArray& destino, const QString& texto);

// Cleans a file-name component built from operator or device text (tags, descriptions,
// codes typed in a field): removes "/" and "\", control characters and every ".." (also
// those the other removals leave behind), so the name can only name a file inside the folder
// it is put in.
QString LimparNomeArquivo(const QString& nome);

// "Não foi possível gravar o arquivo <caminho>.": how a file that could not be written is reported.
QString ErroGravacao(const QString& caminho);

class ArquivoTexto {
public:
    ArquivoTexto();
    ~ArquivoTexto();   // a file still open is given up as by Descartar: only Fechar keeps one
    ArquivoTexto(const ArquivoTexto&) = delete;
    ArquivoTexto& operator=(const ArquivoTexto&) = delete;

    // Starts the file anew: an existing file is replaced at a successful Fechar and kept
    // until then. False when it cannot be created, also when its folder takes no new file
    // (the earlier file is never written in place); the failure is also kept for Fechar and
    // Erro. A device or pipe (/dev/...) cannot be replaced: it is written directly.
    bool Abrir(const QString& caminho);
    // Opens the file for appending (created when missing), written in place. False when it
    // cannot be opened.
    bool AbrirAnexando(const QString& caminho);
    bool Aberto() const;

    // Each returns false when the file is not open or the write failed.
    bool Escrever(const QString& texto);
    bool EscreverLinha(const QString& texto = {});   // texto + CR LF
    bool EscreverBytes(const QByteArray& bytes);
    // The text as a Windows text-mode stream writes it: every LF becomes CR LF, so a CR LF
    // already in the text gives CR CR LF.
    bool EscreverModoTexto(const QString& texto);

    // Writes what is still buffered; false when the system refused it. For a writer that
    // must tell a failed write from a failed close.
    bool Descarregar();

    // Flushes and closes. True only when the file was opened and every write and the flush
    // succeeded; false also when no file is open (a second Fechar). A file of Abrir takes its
    // name only here, and only when nothing failed.
    bool Fechar();
    // Gives the file up: a file of Abrir leaves no trace (the earlier file stays as it was),
    // an appended one keeps what reached it. Counts as a failure for Falhou and Erro.
    void Descartar();

    bool Falhou() const { return falhou_; }
    QString Caminho() const { return caminho_; }
    // "Não foi possível gravar o arquivo <caminho>." after a failure (with the reason when
    // the folder refused the temporary file beside an earlier file), else "".
    QString Erro() const;

private:
    bool AbrirComo(const QString& caminho, bool anexar);

    std::unique_ptr<QFileDevice> arquivo_;
    QString caminho_;
    bool falhou_ = false;
    bool semTemporario_ = false;   // the folder refused the temporary file beside an earlier one
};

// Test seam: the next Fechar of a file fails as a full disk fails at the last flush.
void FalharProximoFechamentoArquivo();

} // namespace plataforma
