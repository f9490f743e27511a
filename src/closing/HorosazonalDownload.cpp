/*
 * Keeps the closing schedule in memory and loads it from the program folder. CarregaStHoro reads
 * into a local buffer and replaces stHoro only when the full block has arrived, so a failed load
 * leaves the old contents. A registered reset clears the schedule and the delay flag together.
 */
#include "closing/HorosazonalDownload.h"

#include "core/Principal.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"

#include <QDir>
#include <QFile>

#include <cstring>

plataforma::Instancia<TFormHorosazonalDownload> FormHorosazonalDownload;
std::array<uint8_t, kTamanhoStHoro> stHoro{};
uint8_t AtrasoLigaSDDecorrido = 0;

namespace {
plataforma::RegistroReset reset([] {
    stHoro.fill(0);
    AtrasoLigaSDDecorrido = 0;
});
} // namespace

bool CarregaStHoro() {
    QFile arquivo(QDir(plataforma::PastaPrograma()).filePath(QStringLiteral("horo.prg")));
    QByteArray dados;
    if (arquivo.open(QIODevice::ReadOnly))
        dados = arquivo.read(kTamanhoStHoro);
    // An unopened file leaves `dados` empty, so missing and short files both end here. With 431
    // bytes the load fails; a longer file passes, cut at 432.
    if (dados.size() < kTamanhoStHoro) {
        plataforma::Mensagem(principal::Janela(), QStringLiteral("Erro"),
                             QStringLiteral("Remova o arquivo horo.prg do diretório de instalação e tente novamente!"),
                             plataforma::Icone::Erro);
        // Through the main window's close, so the last selection is kept as on any exit.
        principal::Fechar();
        return false;
    }
    std::memcpy(stHoro.data(), dados.constData(), kTamanhoStHoro);
    return true;
}

TFormHorosazonalDownload::TFormHorosazonalDownload(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormHorosazonalDownload"));
}

TFormHorosazonalDownload::~TFormHorosazonalDownload() = default;

#include "moc_HorosazonalDownload.cpp"
