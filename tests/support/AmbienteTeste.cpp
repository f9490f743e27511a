#include "support/AmbienteTeste.h"

#include "core/Senha.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tempo.h"

#include <QDir>
#include <QLocale>

namespace teste {

void TesteAmbiente::SetUp() {
    ASSERT_TRUE(pasta_.isValid());
    diretorioAnterior_ = QDir::currentPath();
    const QString raiz = pasta_.path();
    plataforma::DefinirPastaPrograma(raiz);
    plataforma::DefinirArquivoRegistro(raiz + QStringLiteral("/registro.ini"));
    plataforma::DefinirArquivoBanco(raiz + QStringLiteral("/Tabelas/FendroTCP.sqlite"));
    QDir::setCurrent(raiz);
    plataforma::LimparPortasModbus();
    plataforma::LimparUdp();
    plataforma::DefinirEscalaPausa(0.0);
    plataforma::DefinirEscalaTimeout(0.0);
    plataforma::DefinirPisoTimeout(200);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    dialogos_.Limpar();
    plataforma::DefinirDialogos(&dialogos_);
    plataforma::ResetarEstado();
    DefinirIteracoesHashSenha(1000);   // real hashes, test-sized cost
}

void TesteAmbiente::TearDown() {
    EXPECT_EQ(dialogos_.Pendentes(), 0) << "diálogos esperados que não apareceram";
    plataforma::DefinirDialogos(nullptr);
    plataforma::LimparPortasModbus();
    plataforma::LimparUdp();
    QDir::setCurrent(diretorioAnterior_);
    QLocale::setDefault(QLocale::c());
}

QString TesteAmbiente::Caminho(const QString& relativo) const {
    return relativo.isEmpty() ? pasta_.path() : pasta_.filePath(relativo);
}

LocaleFixo::LocaleFixo(const QLocale& locale) : anterior_(QLocale()) { QLocale::setDefault(locale); }
LocaleFixo::~LocaleFixo() { QLocale::setDefault(anterior_); }

} // namespace teste
