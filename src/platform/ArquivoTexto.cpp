#include "platform/ArquivoTexto.h"

#include "platform/Estado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <utility>

namespace plataforma {

namespace {
bool falharProximoFechamento = false;
RegistroReset reset([] { falharProximoFechamento = false; });
} // namespace

void FalharProximoFechamentoArquivo() { falharProximoFechamento = true; }

void AnexarLatin1(QByteArray& bytes, const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() <= 0xFF) {
            bytes.append(static_cast<char>(c.unicode()));
            continue;
        }
        // One "?" per character: a surrogate pair is a single character.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append('?');
    }
}

QByteArray TextoLatin1(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    AnexarLatin1(bytes, texto);
    return bytes;
}

QString LimparNomeArquivo(const QString& nome) {
    QString limpo;
    limpo.reserve(nome.size());
    for (const QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        limpo.append(c);
    }
    // Only now, so that dots joined by a removal ("./.", ".\x01.") go too. A run of dots
    // keeps at most one, so no new ".." can form.
    limpo.remove(QLatin1String(".."));
    return limpo;
}

ArquivoTexto::ArquivoTexto() = default;

// Only Fechar keeps a file: one left open (an export abandoned half-way) is given up, so it
// never replaces the earlier file with a partial one.
ArquivoTexto::~ArquivoTexto() { Descartar(); }

bool ArquivoTexto::Abrir(const QString& caminho) { return AbrirComo(caminho, false); }

bool ArquivoTexto::AbrirAnexando(const QString& caminho) { return AbrirComo(caminho, true); }

bool ArquivoTexto::AbrirComo(const QString& caminho, bool anexar) {
    if (Aberto())
        Fechar();
    caminho_ = caminho;
    falhou_ = false;
    semTemporario_ = false;
    arquivo_.reset();
    const QFileInfo info(caminho);
    // A device or a pipe cannot be replaced by a renamed file: it takes the bytes directly.
    const bool especial = info.exists() && !info.isFile() && !info.isDir();
    if (anexar || especial) {
        auto arquivo = std::make_unique<QFile>(caminho);
        if (arquivo->open(anexar ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
            arquivo_ = std::move(arquivo);
    } else {
        // Never written in place: a save cut half-way would leave neither the earlier file nor
        // the new one.
        auto arquivo = std::make_unique<QSaveFile>(caminho);
        if (arquivo->open(QIODevice::WriteOnly))
            arquivo_ = std::move(arquivo);
    }
    if (!arquivo_) {
        falhou_ = true;
        // A folder that takes no new file but holds the earlier one: say why it was kept.
        if (!anexar && !especial && info.isFile()) {
            QTemporaryFile sonda(info.dir().filePath(QStringLiteral("xelorread-XXXXXX.tmp")));
            semTemporario_ = !sonda.open();
        }
        return false;
    }
    return true;
}

bool ArquivoTexto::Aberto() const { return arquivo_ && arquivo_->isOpen(); }

bool ArquivoTexto::EscreverBytes(const QByteArray& bytes) {
    if (!Aberto()) {
        falhou_ = true;
        return false;
    }
    if (arquivo_->write(bytes) != bytes.size()) {
        falhou_ = true;
        return false;
    }
    return true;
}

bool ArquivoTexto::Escrever(const QString& texto) { return EscreverBytes(TextoLatin1(texto)); }

bool ArquivoTexto::EscreverLinha(const QString& texto) {
    QByteArray linha = TextoLatin1(texto);
    linha.append("\r\n", 2);
    return EscreverBytes(linha);
}

bool ArquivoTexto::EscreverModoTexto(const QString& texto) {
    const QByteArray bytes = TextoLatin1(texto);
    QByteArray convertidos;
    convertidos.reserve(bytes.size() + bytes.count('\n'));
    for (const char c : bytes) {
        if (c == '\n')
            convertidos.append('\r');
        convertidos.append(c);
    }
    return EscreverBytes(convertidos);
}

bool ArquivoTexto::Descarregar() {
    if (!Aberto() || !arquivo_->flush())
        falhou_ = true;
    return !falhou_;
}

bool ArquivoTexto::Fechar() {
    if (!arquivo_)
        return false;
    if (std::exchange(falharProximoFechamento, false))
        falhou_ = true;
    // The last buffered bytes are written here; a refusal must keep the temporary file from
    // taking the final name.
    if (!arquivo_->flush())
        falhou_ = true;
    if (auto* salvo = qobject_cast<QSaveFile*>(arquivo_.get())) {
        if (falhou_)
            salvo->cancelWriting();
        if (!salvo->commit())
            falhou_ = true;
    } else {
        arquivo_->close();
        if (arquivo_->error() != QFileDevice::NoError)
            falhou_ = true;
    }
    arquivo_.reset();
    return !falhou_;
}

void ArquivoTexto::Descartar() {
    if (!arquivo_)
        return;
    falhou_ = true;
    if (auto* salvo = qobject_cast<QSaveFile*>(arquivo_.get())) {
        salvo->cancelWriting();
        salvo->commit();   // refused by the cancel: only removes the temporary file
    } else {
        arquivo_->close();
    }
    arquivo_.reset();
}

QString ErroGravacao(const QString& caminho) {
    return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho);
}

QString ArquivoTexto::Erro() const {
    if (!falhou_)
        return {};
    if (semTemporario_)
        return QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não permite criar ao lado dele o arquivo "
                              "temporário da gravação. O arquivo anterior foi mantido como estava.")
            .arg(caminho_);
    return ErroGravacao(caminho_);
}

} // namespace plataforma
