#include "core/Exportacao.h"

#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QDir>
#include <QTemporaryFile>

QString DiretorioExportacao;
uint8_t CriptografarExportacao = 1;
uint8_t ExportacaoCancelada = 0;

namespace {
plataforma::RegistroReset reset([] {
    DiretorioExportacao.clear();
    CriptografarExportacao = 1;
    ExportacaoCancelada = 0;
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

QByteArray EmbaralharTexto(const QByteArray& texto, bool embaralhar) {
    if (!embaralhar)
        return texto;
    QByteArray saida(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        saida[i] = static_cast<char>(static_cast<uint8_t>(texto[i]) + kConstanteEmbaralhamento);
    return saida;
}
