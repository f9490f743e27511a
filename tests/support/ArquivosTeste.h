// Files in tests of saving: what a file holds, what a folder holds, and a disk that fills up.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <QFileInfo>
#include <QTemporaryFile>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// A folder that takes no new file while the files already in it stay writable, for the scope:
// the folder is made read-only. Permissions do not stop root, so a test run as root also
// drops this thread's file-system user to an unprivileged one meanwhile; the folders above
// it are opened to that user for traversal, and the files the test wants written must allow
// it (mode 0666). Ativo() is false when the folder still takes a new file.
class PastaSemNovosArquivos {
public:
    explicit PastaSemNovosArquivos(const QString& pasta) {
        const QString alvo = QFileInfo(pasta).absoluteFilePath();
        for (QString p = alvo; !QFileInfo(p).isRoot(); p = QFileInfo(p).absolutePath()) {
            const QByteArray nativo = QFile::encodeName(p);
            struct stat st {};
            if (::stat(nativo.constData(), &st) != 0)
                continue;
            const mode_t novo = p == alvo ? mode_t(0555) : mode_t(st.st_mode | S_IXGRP | S_IXOTH);
            if ((st.st_mode & 07777) == (novo & 07777))
                continue;
            if (::chmod(nativo.constData(), novo & 07777) == 0)
                modos_.emplace_back(nativo, st.st_mode & 07777);
        }
        if (geteuid() == 0) {
            usuarioAnterior_ = setfsuid(kNinguem);
            trocouUsuario_ = true;
        }
        QTemporaryFile sonda(QDir(pasta).filePath(QStringLiteral("sonda-XXXXXX")));
        ativo_ = !sonda.open();
    }
    ~PastaSemNovosArquivos() {
        if (trocouUsuario_)
            setfsuid(uid_t(usuarioAnterior_));
        for (auto it = modos_.rbegin(); it != modos_.rend(); ++it) ::chmod(it->first.constData(), it->second);
    }
    PastaSemNovosArquivos(const PastaSemNovosArquivos&) = delete;
    PastaSemNovosArquivos& operator=(const PastaSemNovosArquivos&) = delete;

    bool Ativo() const { return ativo_; }

private:
    static constexpr uid_t kNinguem = 65534;
    std::vector<std::pair<QByteArray, mode_t>> modos_;
    int usuarioAnterior_ = 0;
    bool trocouUsuario_ = false;
    bool ativo_ = false;
};

} // namespace teste
