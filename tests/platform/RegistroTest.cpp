/*
 * Exercises a registry-like store kept in an ini file: keys are opened by path, values are written
 * and read by name, and a separate flag tells a stored value from a missing one. The tests usually
 * write through one Registro and read through another, or read the file itself, so that a value
 * remembered by the writer alone would not pass. DefinirArquivoRegistro chooses the file and has
 * to come before the keys that should live in it are opened.
 */
#include "platform/Ambiente.h"
#include "platform/Registro.h"
#include "support/AmbienteTeste.h"

#include <QFile>

using plataforma::Registro;

namespace {
// Written with backslashes, as registry paths are; CurrentPath() reports the same path with
// forward slashes.
const QString kChave = QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\Criptografia");

// Reads the file afresh at each call. One that cannot be opened gives an empty string, so the
// contains() checks fail instead of passing by accident.
QString LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class RegistroTest : public teste::TesteAmbiente {};

TEST_F(RegistroTest, ValoresSobrevivemAoFecharEReabrir) {
    // On a first run the settings folder does not exist yet.
    plataforma::DefinirArquivoRegistro(Caminho(QStringLiteral("config/XelorreadDOREZ/registro.ini")));
    {
        // The block ends this instance before another one opens the key.
        Registro reg;
        ASSERT_TRUE(reg.OpenKey(kChave, true));
        EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software/Ulvar/XelorreadDOREZ/Criptografia"));
        // Comma, quotes, semicolon and equals sign all have a meaning in ini syntax, so this value
        // shows whether the text is escaped on the way out and restored on the way in.
        EXPECT_TRUE(reg.WriteString(QStringLiteral("diretorioSalvar"), QStringLiteral("/tmp/Arquivos Exportados, \"a\"; b=c")));
        EXPECT_TRUE(reg.WriteBool(QStringLiteral("Criptografar"), true));
        EXPECT_TRUE(reg.WriteBool(QStringLiteral("Falso"), false));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Numero"), -123456));
        EXPECT_TRUE(reg.CloseKey());
    }
    // On disk, in the group path.
    const QString ini = LerArquivo(plataforma::ArquivoRegistro());
    EXPECT_TRUE(ini.contains(QStringLiteral("Criptografia"))) << ini.toStdString();

    Registro outro;
    // A leading and a trailing backslash make no difference to the key. The false asks for an
    // existing key, without creating it.
    ASSERT_TRUE(outro.OpenKey(QStringLiteral("\\") + kChave + QStringLiteral("\\"), false));
    bool ok = false;
    EXPECT_EQ(outro.ReadString(QStringLiteral("diretorioSalvar"), &ok), QStringLiteral("/tmp/Arquivos Exportados, \"a\"; b=c"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(outro.ReadBool(QStringLiteral("Criptografar"), &ok));
    EXPECT_TRUE(ok);
    // The value is false but ok is true: a stored "off" must stay distinct from a value that is
    // not there.
    EXPECT_FALSE(outro.ReadBool(QStringLiteral("Falso"), &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(outro.ReadInteger(QStringLiteral("Numero"), &ok), -123456);
    EXPECT_TRUE(ok);
    // A boolean is the number 1, as the registry keeps it; any non-zero number reads as on.
    EXPECT_EQ(outro.ReadInteger(QStringLiteral("Criptografar")), 1);
    // Numero holds -123456, which is not zero and so reads as true.
    EXPECT_TRUE(outro.ReadBool(QStringLiteral("Numero")));
}

TEST_F(RegistroTest, OutraInstanciaAbertaVeAEscritaNaHora) {
    Registro a;
    ASSERT_TRUE(a.OpenKey(kChave, true));
    ASSERT_TRUE(a.WriteInteger(QStringLiteral("Criptografar"), 1));
    Registro b;
    ASSERT_TRUE(b.OpenKey(kChave, false));
    // b opened the key before this write and is not reopened, so it must not answer from a copy
    // made at opening. a is still open too, so the file check below shows that the write does not
    // wait for CloseKey().
    ASSERT_TRUE(a.WriteString(QStringLiteral("diretorioSalvar"), QStringLiteral("/x")));
    EXPECT_EQ(b.ReadString(QStringLiteral("diretorioSalvar")), QStringLiteral("/x"));
    EXPECT_TRUE(LerArquivo(plataforma::ArquivoRegistro()).contains(QStringLiteral("/x")));
}

TEST_F(RegistroTest, NomesSemDiferencaDeCaixaGuardamAPrimeiraGrafia) {
    {
        Registro reg;
        // Creates the last part of the path in lower case; this first spelling is the one kept
        // when the key is later opened under others.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\criptografia"), true));
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("criptografar"), 0));
        ASSERT_TRUE(reg.CloseKey());
    }
    Registro reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\ulvar\\XelorreadDorez\\Criptografia"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software/Ulvar/XelorreadDOREZ/criptografia"));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Criptografar")));
    bool ok = false;
    // False here is the stored 0, which is why ok must be true.
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("CRIPTOGRAFAR"), &ok));
    EXPECT_TRUE(ok);
    // Rewriting under another spelling replaces the value instead of adding a second one.
    ASSERT_TRUE(reg.WriteBool(QStringLiteral("Criptografar"), true));
    ASSERT_TRUE(reg.CloseKey());

    Registro outro;
    ASSERT_TRUE(outro.OpenKey(kChave, false));
    EXPECT_TRUE(outro.ReadBool(QStringLiteral("criptografar")));
    const QString ini = LerArquivo(plataforma::ArquivoRegistro());
    // The count ignores case, so a second entry under the other spelling would make it 2.
    EXPECT_EQ(ini.count(QStringLiteral("riptografar="), Qt::CaseInsensitive), 1) << ini.toStdString();
    // Both names keep their first spelling, while the value is the rewritten 1 instead of the
    // original 0.
    EXPECT_TRUE(ini.contains(QStringLiteral("criptografia\\criptografar=1"))) << ini.toStdString();
}

TEST_F(RegistroTest, ChaveOuValorAusenteEInformado) {
    Registro reg;
    EXPECT_FALSE(reg.OpenKey(kChave, false));
    EXPECT_FALSE(reg.KeyOpen());
    // Nothing open: reads report, writes refuse, nothing crashes.
    bool ok = true;
    // ok starts as true, so the false checked next can come only from the read. The later reads
    // set it back to true for the same reason.
    EXPECT_EQ(reg.ReadString(QStringLiteral("x"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(reg.WriteInteger(QStringLiteral("x"), 1));
    EXPECT_FALSE(reg.CloseKey());

    ASSERT_TRUE(reg.OpenKey(kChave, true));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("diretorioSalvar")));
    ok = true;
    EXPECT_EQ(reg.ReadString(QStringLiteral("diretorioSalvar"), &ok), QString());
    EXPECT_FALSE(ok);
    ok = true;
    // Returns false just as a stored "off" would; ok is what tells them apart.
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Criptografar"), &ok));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Criptografar"), &ok), 0);
    EXPECT_FALSE(ok);
    // A text that is no number does not read as one.
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Texto"), QStringLiteral("abc")));
    ok = true;
    // The value exists but cannot be converted, and is reported like a missing one: 0 with ok
    // false.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Texto"), &ok), 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Texto"), &ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reg.CloseKey());

    // A sibling key that was never written does not exist.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\VersaoSoftware"), false));
}

TEST_F(RegistroTest, ChaveCriadaVaziaAbreDeNovoNaMesmaExecucao) {
    Registro reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\DiagramaFasorial"), true));
    EXPECT_TRUE(reg.CloseKey());
    // The key was created without any value, yet it opens again, in another case and with the
    // first spelling in CurrentPath(). Its parent opens as well.
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("software\\ulvar\\xelorreaddorez\\diagramafasorial"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software/Ulvar/XelorreadDOREZ/DiagramaFasorial"));
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("Software\\Ulvar"), false));
    // Another settings file does not see it.
    plataforma::DefinirArquivoRegistro(Caminho(QStringLiteral("outro.ini")));
    // The same instance is asked again after the file was switched, so what it knew about the
    // first file must not carry over.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Ulvar\\XelorreadDOREZ\\DiagramaFasorial"), false));
}

TEST_F(RegistroTest, ArquivoQueNaoPodeSerGravadoEInformado) {
    // A settings file whose folder is a regular file can never be written (even as root).
    QFile bloqueio(Caminho(QStringLiteral("bloqueio")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    // The parent of this path is the plain file made above, so no folder can be created there.
    plataforma::DefinirArquivoRegistro(Caminho(QStringLiteral("bloqueio/registro.ini")));
    Registro reg;
    // Opening with creation still succeeds; the failure shows up at the first write and again at
    // CloseKey().
    ASSERT_TRUE(reg.OpenKey(kChave, true));
    EXPECT_FALSE(reg.WriteInteger(QStringLiteral("Criptografar"), 1));
    EXPECT_FALSE(reg.CloseKey());
}

TEST_F(RegistroTest, ErroDeSintaxeNoutroLugarDoArquivoNaoFazAEscritaFalhar) {
    // Each text has one malformed line followed by a good x=1, which must still be readable at the
    // end.
    const struct {
        const char* nome;
        const char* conteudo;
    } casos[] = {
        {"seção sem fecho", "[Outro\nx=1\n"},
        {"linha sem igual", "[Outro]\nsem igual\nx=1\n"},
    };
    for (const auto& c : casos) {
        QFile arquivo(plataforma::ArquivoRegistro());
        // Truncating removes what the previous case left, so each case starts from its own text
        // alone.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.nome;
        arquivo.write(c.conteudo);
        // Flushes the malformed text to disk before a Registro reads the file.
        arquivo.close();
        {
            Registro reg;
            ASSERT_TRUE(reg.OpenKey(kChave, true)) << c.nome;
            EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Criptografar"), 1)) << c.nome;
            EXPECT_TRUE(reg.WriteString(QStringLiteral("diretorioSalvar"), QStringLiteral("/y"))) << c.nome;
        }
        // Both values are on disk and the rest of the file is still read.
        Registro outro;
        ASSERT_TRUE(outro.OpenKey(kChave, false)) << c.nome;
        EXPECT_EQ(outro.ReadInteger(QStringLiteral("Criptografar")), 1) << c.nome;
        EXPECT_EQ(outro.ReadString(QStringLiteral("diretorioSalvar")), QStringLiteral("/y")) << c.nome;
        // Moves the same instance to another key without a CloseKey() in between.
        ASSERT_TRUE(outro.OpenKey(QStringLiteral("Outro"), false)) << c.nome;
        EXPECT_EQ(outro.ReadInteger(QStringLiteral("x")), 1) << c.nome;
    }
}
