// Text files written by the exports, in the byte format other tools read: ISO-8859-1, one
// byte a character (a character outside ISO-8859-1 becomes "?"), lines ended by CRLF.
// Scrambled exports write their bytes as they are. A failure to open, write or flush is
// remembered and reported by Fechar, so an export never reports success over a lost file.
//
//   plataforma::ArquivoTexto arq;
//   arq.Abrir(caminho);
//   arq.EscreverLinha(QStringLiteral("Tensão"));
//   if (!arq.Fechar()) plataforma::Mensagem(this, "Aviso", arq.Erro(), Icone::Erro);
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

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
    ~ArquivoTexto();   // closes the file if still open (the result is lost: call Fechar)
    ArquivoTexto(const ArquivoTexto&) = delete;
    ArquivoTexto& operator=(const ArquivoTexto&) = delete;

    // Creates the file anew (an existing file is emptied). False when it cannot be created;
    // the failure is also kept for Fechar and Erro.
    bool Abrir(const QString& caminho);
    // Opens the file for appending (created when missing). False when it cannot be opened.
    bool AbrirAnexando(const QString& caminho);
    bool Aberto() const;

    // Each returns false when the file is not open or the write failed.
    bool Escrever(const QString& texto);
    bool EscreverLinha(const QString& texto = {});   // texto + CR LF
    bool EscreverBytes(const QByteArray& bytes);
    // The text as a Windows text-mode stream writes it: every LF becomes CR LF, so a CR LF
    // already in the text gives CR CR LF.
    bool EscreverModoTexto(const QString& texto);

    // Flushes and closes. True only when the file was opened and every write and the flush
    // succeeded; false also when no file is open (a second Fechar).
    bool Fechar();

    bool Falhou() const { return falhou_; }
    QString Caminho() const { return caminho_; }
    // "Não foi possível gravar o arquivo <caminho>." after a failure, else "".
    QString Erro() const;

private:
    bool AbrirComo(const QString& caminho, bool anexar);

    std::unique_ptr<QFile> arquivo_;
    QString caminho_;
    bool falhou_ = false;
};

} // namespace plataforma
