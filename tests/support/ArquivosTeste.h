// Files in tests of saving: what a file holds, what a folder holds, and a disk that fills up.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace teste {

// The file's bytes, or "(não existe)" when it cannot be read.
inline QByteArray ConteudoArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não existe)");
}

// Every entry of a folder, hidden ones included: a temporary file left behind shows here.
inline QStringList EntradasPasta(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file-size limit for the scope, so that a test meets a write the system refuses, as on a
// full disk: every write that would take a file past `bytes` fails (EFBIG). SIGXFSZ is ignored
// meanwhile, so the refusal comes back as an error and does not end the process.

class DiscoCheio {
public:
    explicit DiscoCheio(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        sinalAnterior_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        ativo_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~DiscoCheio() {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinalAnterior_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    // False when the limit could not be set (the test then cannot rely on it).
    bool Ativo() const { return ativo_; }

private:
    rlimit anterior_{};
    void (*sinalAnterior_)(int) = SIG_DFL;
    bool ativo_ = false;
};

} // namespace teste
