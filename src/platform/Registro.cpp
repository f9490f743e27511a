#include "platform/Registro.h"

#include "platform/Ambiente.h"
#include "platform/Estado.h"

#include <QHash>
#include <QSettings>
#include <QStringList>

namespace plataforma {

namespace {

// Keys created in this run that hold no value yet, by file and case-folded path, with the
// spelling they were created with. QSettings keeps no empty group in the file, so without
// this a key just created would not open again until a value is written in it.
QHash<QString, QString>& ChavesVazias() {
    static QHash<QString, QString> chaves;
    return chaves;
}

RegistroReset resetChaves([] { ChavesVazias().clear(); });

QString IdChave(const QString& arquivo, const QString& grupo) {
    return arquivo + QLatin1Char('|') + grupo.toCaseFolded();
}

QString Procurar(const QStringList& nomes, const QString& nome) {
    for (const QString& n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

} // namespace

Registro::Registro() = default;

Registro::~Registro() {
    if (settings_)
        CloseKey();
}

bool Registro::OpenKey(const QString& chave, bool criar) {
    if (settings_)
        CloseKey();

    const QString arquivo = ArquivoRegistro();
    auto settings = std::make_unique<QSettings>(arquivo, QSettings::IniFormat);

    // Walk the path from the root, taking each component with the spelling already stored
    // (in the file, or among the empty keys of this run).
    const QStringList partes = QString(chave)
                                   .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList caminho;
    QStringList novas;
    bool noArquivo = true;
    for (const QString& parte : partes) {
        QString nome = parte;
        if (noArquivo) {
            const QString guardado = Procurar(settings->childGroups(), parte);
            if (guardado.isEmpty()) {
                noArquivo = false;
            } else {
                settings->beginGroup(guardado);
                nome = guardado;
            }
        }
        caminho << nome;
        if (!noArquivo) {
            const QString id = IdChave(arquivo, caminho.join(QLatin1Char('/')));
            const auto vazia = ChavesVazias().constFind(id);
            if (vazia != ChavesVazias().constEnd())
                caminho = vazia.value().split(QLatin1Char('/'));
            else if (!criar)
                return false;
            else
                novas << caminho.join(QLatin1Char('/'));
        }
    }
    const QString grupo = caminho.join(QLatin1Char('/'));
    for (const QString& nova : novas)
        ChavesVazias().insert(IdChave(arquivo, nova), nova);

    while (!settings->group().isEmpty())
        settings->endGroup();
    if (!grupo.isEmpty())
        settings->beginGroup(grupo);
    settings_ = std::move(settings);
    grupo_ = grupo;
    return true;
}

bool Registro::CloseKey() {
    if (!settings_)
        return false;
    settings_->sync();
    const bool ok = settings_->status() == QSettings::NoError;
    settings_.reset();
    grupo_.clear();
    return ok;
}

QString Registro::NomeGuardado(const QString& nome) const {
    if (!settings_ || nome.isEmpty())
        return {};
    return Procurar(settings_->childKeys(), nome);
}

bool Registro::ValueExists(const QString& nome) const { return !NomeGuardado(nome).isEmpty(); }

QString Registro::ReadString(const QString& nome, bool* ok) const {
    const QString guardado = NomeGuardado(nome);
    if (ok)
        *ok = !guardado.isEmpty();
    if (guardado.isEmpty())
        return {};
    const QVariant v = settings_->value(guardado);
    // An unquoted text with commas, typed into the file by hand, comes back as a list.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

int Registro::ReadInteger(const QString& nome, bool* ok) const {
    bool lido = false;
    const QString texto = ReadString(nome, &lido);
    bool convertido = false;
    const int valor = lido ? texto.trimmed().toInt(&convertido) : 0;
    if (ok)
        *ok = convertido;
    return convertido ? valor : 0;
}

bool Registro::ReadBool(const QString& nome, bool* ok) const {
    bool lido = false;
    const QString texto = ReadString(nome, &lido).trimmed();
    bool convertido = false;
    bool valor = false;
    if (lido) {
        valor = texto.toLongLong(&convertido) != 0;
        // "true"/"false" typed into the file by hand.
        const bool verdadeiro = texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (!convertido && (verdadeiro || texto.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)) {
            convertido = true;
            valor = verdadeiro;
        }
    }
    if (ok)
        *ok = convertido;
    return convertido && valor;
}

bool Registro::Escrever(const QString& nome, const QString& texto) {
    if (!settings_ || nome.isEmpty())
        return false;
    const QString guardado = NomeGuardado(nome);
    const QString chave = guardado.isEmpty() ? nome : guardado;
    settings_->setValue(chave, texto);
    // Straight to disk, as the registry does: another instance sees it at once and a disk
    // error is reported by the write that met it.
    settings_->sync();
    if (settings_->status() != QSettings::FormatError)
        return settings_->status() == QSettings::NoError;
    // A syntax error elsewhere in the file: the status keeps only the first error, so it says
    // nothing of this write. A write that worked left the file without the bad lines; writing
    // the value once more through a fresh view of the file tells how it went.
    const QString arquivo = settings_->fileName();
    settings_.reset();
    settings_ = std::make_unique<QSettings>(arquivo, QSettings::IniFormat);
    if (!grupo_.isEmpty())
        settings_->beginGroup(grupo_);
    settings_->setValue(chave, texto);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool Registro::WriteString(const QString& nome, const QString& valor) { return Escrever(nome, valor); }

bool Registro::WriteBool(const QString& nome, bool valor) {
    return Escrever(nome, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Registro::WriteInteger(const QString& nome, int valor) { return Escrever(nome, QString::number(valor)); }

} // namespace plataforma
