/*
 * Turns a password into a text record holding iteration count, salt and derived key, and checks a
 * typed password against such a record. Making and checking share Derivar, which counts its runs
 * in atomics; checking and the readability test share Ler, which rejects a bad record before any
 * derivation is spent on it.
 */
#include "core/Senha.h"

#include "platform/Estado.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {
constexpr int kIteracoesPadrao = 120000;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoHash = 32;
std::atomic<int> iteracoes = kIteracoesPadrao;
// Derivations run on the GUI thread and beside it (a first start's defaults).
std::atomic<int> derivacoes = 0;
std::atomic<int> derivacoesNaPrincipal = 0;

// Clears the counters only; an iteration count set through DefinirIteracoesHashSenha stays.
plataforma::RegistroReset reset([] {
    derivacoes = 0;
    derivacoesNaPrincipal = 0;
});

// A stored count above what this program writes was not written by it: verifying it could
// hold the login (and start-up) for as long as the stored value wants.
int IteracoesMaximas() { return std::max(kIteracoesPadrao, iteracoes.load()); }

QByteArray Derivar(const QString& senha, const QByteArray& sal, int n) {
    ++derivacoes;
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no GUI thread to compare with, so only the total
    // grows.
    if (app && QThread::currentThread() == app->thread())
        ++derivacoesNaPrincipal;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal, n, kTamanhoHash);
}

struct HashArmazenado {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray hash;
};

std::optional<HashArmazenado> Ler(const QString& armazenado) {
    const QStringList partes = armazenado.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes[0] != QLatin1String("pbkdf2-sha256"))
        return std::nullopt;
    HashArmazenado h;
    bool ok = false;
    h.iteracoes = partes[1].toInt(&ok);
    // Lowering the setting to 1000 leaves the ceiling at 120000, so records made at the default
    // count still read.
    if (!ok || h.iteracoes <= 0 || h.iteracoes > IteracoesMaximas())
        return std::nullopt;
    h.sal = QByteArray::fromBase64(partes[2].toLatin1());
    h.hash = QByteArray::fromBase64(partes[3].toLatin1());
    // fromBase64 skips invalid characters instead of failing, so the decoded sizes are tested. The
    // 32-byte rule also keeps the loop in VerificarHashSenha within bounds.
    if (h.sal.isEmpty() || h.hash.size() != kTamanhoHash)
        return std::nullopt;
    return h;
}
} // namespace

int DerivacoesHashSenha() { return derivacoes; }
int DerivacoesHashSenhaNaThreadPrincipal() { return derivacoesNaPrincipal; }

int IteracoesHashSenha() { return iteracoes; }
void DefinirIteracoesHashSenha(int n) { iteracoes = n > 0 ? n : kIteracoesPadrao; }

QString GerarHashSenha(const QString& senha) {
    QByteArray sal(kTamanhoSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    // Read once, so the count written in the record is the one derived with, even if another
    // thread changes the setting meanwhile.
    const int n = iteracoes;
    const QByteArray hash = Derivar(senha, sal, n);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(n)
        .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool HashSenhaLegivel(const QString& armazenado) { return Ler(armazenado).has_value(); }

bool VerificarHashSenha(const QString& senha, const QString& armazenado) {
    const std::optional<HashArmazenado> h = Ler(armazenado);
    if (!h)
        return false;
    const QByteArray& esperado = h->hash;
    // The record's own salt and count are used, not the current setting.
    const QByteArray obtido = Derivar(senha, h->sal, h->iteracoes);
    // Compare without an early exit.
    unsigned char diferenca = 0;
    for (int i = 0; i < kTamanhoHash; ++i)
        diferenca |= static_cast<unsigned char>(obtido[i] ^ esperado[i]);
    return diferenca == 0;
}
