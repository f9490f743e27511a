#include "reports/ImpressaoConfiguracao.h"

#include "core/Cadastro.h"
#include "core/Principal.h"
#include "core/Cfg.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "deviceview/NomesCanais.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"
#include "reports/Relatorio.h"
#include "reports/imprime.h"

#include <limits>
#include <optional>

using plataforma::TTabela;
using relatorio::Controle;

namespace {

constexpr int kSlotsPorPagina = 8;

// Reads an integer field of a register row from its stored text. A null field reads as absent;
// a value that is not a whole number is an error, as a register read would raise it.
bool LerInteiro(const cadastro::LinhaMedidor& linha, cadastro::Coluna coluna, std::optional<int>& valor,
                QString& erro) {
    valor.reset();
    if (linha.Nulo(coluna))
        return true;
    const QString texto = linha.Texto(coluna).trimmed();
    bool ok = false;
    const qlonglong v = texto.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        erro = QStringLiteral("Valor \"%1\" do campo \"%2\" não é um inteiro válido.")
                   .arg(texto, cadastro::NomeColuna(coluna));
        return false;
    }
    valor = int(v);
    return true;
}

QString Hex2(int valor) {
    return QString::number(static_cast<uint32_t>(valor), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Base names (without the slot's digit) of the value labels that a cleared page empties.
bool RotuloDeValor(const QString& base) {
    static const QStringList nomes = [] {
        QStringList n{QStringLiteral("FC"), QStringLiteral("TP"), QStringLiteral("TC"), QStringLiteral("KE"),
                      QStringLiteral("TL"), QStringLiteral("TI"), QStringLiteral("IA_"), QStringLiteral("Grav_")};
        for (int g = 1; g <= 10; ++g)
            n << QStringLiteral("G%1_").arg(g);
        return n;
    }();
    return nomes.contains(base);
}

} // namespace

QString CodigoModeloImpressao(int modelo, int versao) {
    if (versao == 255)
        return Hex2(modelo);
    return Hex2(modelo) + QLatin1Char(' ') + Hex2(versao);
}

void LimparPaginaImpressao() {
    if (!FormImprime)
        return;
    for (Controle& c : FormImprime->QuickRep1->Controles()) {
        if (c.tipo == relatorio::TipoControle::Titulo)
            continue;
        c.habilitado = false;
        if (RotuloDeValor(c.nome.chopped(1)))
            c.texto.clear();
    }
}

bool PreencherSlotImpressao(int slot, const QString& codigoModelo, QString& erro) {
    erro.clear();
    TTabela* t = Medidor();
    if (!FormImprime || !t || slot < 1 || slot > kSlotsPorPagina) {
        erro = QStringLiteral("Não foi possível preparar a página de impressão.");
        return false;
    }
    TQuickRep* pagina = FormImprime->QuickRep1;
    // The block of slot s carries the digit 9 - s; its separator line is Linha<s>.
    const QString digito = QString::number(kSlotsPorPagina + 1 - slot);
    const auto Rotulo = [&](const QString& base) -> Controle* { return pagina->Buscar(base + digito); };
    const auto Imprimir = [&](const QString& base, const QString& texto) {
        if (Controle* c = Rotulo(base)) {
            c->habilitado = true;
            c->texto = texto;
        }
    };
    const auto Habilitado = [&](const QString& base) {
        const Controle* c = Rotulo(base);
        return c && c->habilitado;
    };
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    const auto Valor = [&](cadastro::Coluna coluna) { return linha.Texto(coluna); };

    for (const char* cabecalho : {"QRLabelModelo", "QRLabelTipo", "QRLabelDescr", "QRLabelEnd", "QRLabelNSerie"})
        if (Controle* c = Rotulo(QLatin1String(cabecalho)))
            c->habilitado = true;

    std::optional<int> modeloLido;
    if (!LerInteiro(linha, cadastro::Coluna::Modelo, modeloLido, erro))
        return false;
    const int modelo = modeloLido.value_or(0);
    Imprimir(QStringLiteral("Tipo"), NomeModelo(true, modelo));
    Imprimir(QStringLiteral("Modelo"), codigoModelo);
    Imprimir(QStringLiteral("Descricao"), Valor(cadastro::Coluna::Descricao));
    Imprimir(QStringLiteral("Endereco"), Valor(cadastro::Coluna::IPClient));
    // Whole values: a cut serial number or ratio (120 as "12") would print another device's data.
    Imprimir(QStringLiteral("NSerie"), Valor(cadastro::Coluna::NSerie));

    if (Controle* linha = pagina->Buscar(QStringLiteral("Linha%1").arg(slot)))
        linha->habilitado = true;
    std::optional<int> versaoLida;
    if (!LerInteiro(linha, cadastro::Coluna::Versao, versaoLida, erro))
        return false;
    const bool administrador = LoginNormal == 0;
    const bool modeloComTL = modelo >= 144 && modelo <= 152;
    // Each ratio's label carries its field's name.
    const struct {
        cadastro::Coluna campo;
        bool imprime;
    } relacoes[] = {
        {cadastro::Coluna::TP, true},
        {cadastro::Coluna::TC, true},
        {cadastro::Coluna::KE, administrador},
        {cadastro::Coluna::TL, administrador || versaoLida == 82 || modeloComTL},
        {cadastro::Coluna::TI, administrador},
    };
    for (const auto& r : relacoes)
        if (Controle* c = Rotulo(cadastro::NomeColuna(r.campo)))
            c->habilitado = r.imprime;
    for (const auto& r : relacoes) {
        const QString nome = cadastro::NomeColuna(r.campo);
        if (Habilitado(nome))
            Imprimir(nome, nome + QStringLiteral(": ") + Valor(r.campo));
    }

    // Mass-memory models; the second slot of a page also prints them for model 160.
    if (ModeloMemoriaMassaClassica(modelo) || (slot == 2 && modelo == 160)) {
        Imprimir(QStringLiteral("IA_"), QStringLiteral("IA: ") + Valor(cadastro::Coluna::IA));
        // Channel names follow the row's own model, sub-model and firmware: a register of
        // mixed models names each row's channels from its own table.
        std::optional<int> firmwareLido;
        if (!LerInteiro(linha, cadastro::Coluna::Firmware, firmwareLido, erro))
            return false;
        for (int n = 1; n <= 10; ++n) {
            std::optional<int> codigo;
            if (!LerInteiro(linha, cadastro::CanalMM(n), codigo, erro))
                return false;
            QString nomeCanal;
            if (codigo && *codigo >= 0 && *codigo <= 255)
                nomeCanal = NomeCanalMMCadastro(static_cast<uint8_t>(*codigo), modelo, versaoLida.value_or(0),
                                                firmwareLido.value_or(0));
            const QString prefixo = n < 10 ? QStringLiteral("G%1 : ").arg(n) : QStringLiteral("G10: ");
            Imprimir(QStringLiteral("G%1_").arg(n), prefixo + nomeCanal);
        }
    }

    std::optional<int> gravacao;
    if (!LerInteiro(linha, cadastro::Coluna::Gravacao, gravacao, erro))
        return false;
    if (gravacao == 0)
        Imprimir(QStringLiteral("Grav_"), QStringLiteral("Circular"));
    else if (gravacao == 1)
        Imprimir(QStringLiteral("Grav_"), QStringLiteral("Linear"));
    return true;
}

void ImprimirConfiguracao(QWidget* pai) {
    VerificarCadastroVazio(true);
    if (CadastroVazio)
        return;
    SelecionarUltimoDispositivo();
    TTabela* t = Medidor();
    if (!t || !FormImprime)
        return;
    // The walk moves the register's cursor row by row; the grid stays meanwhile and, however
    // the printout ends, comes back with the cursor to the current device's row, where the
    // panel and "Ler" are.
    const principal::CaminhadaPeloCadastro caminhada;
    t->First();
    const int linhas = t->RecordCount();
    int impressas = 0;
    while (impressas < linhas) {
        LimparPaginaImpressao();
        for (int slot = 1; slot <= kSlotsPorPagina && impressas < linhas; ++slot) {
            QString erro;
            std::optional<int> modelo, versao;
            const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
            const bool lida = LerInteiro(linha, cadastro::Coluna::Modelo, modelo, erro) &&
                              LerInteiro(linha, cadastro::Coluna::Versao, versao, erro) &&
                              PreencherSlotImpressao(
                                  slot, CodigoModeloImpressao(modelo.value_or(0), versao.value_or(0)), erro);
            if (!lida) {
                // The page in progress is dropped.
                plataforma::Mensagem(pai, QStringLiteral("Erro"), erro, plataforma::Icone::Erro);
                return;
            }
            t->Next();
            ++impressas;
        }
        FormImprime->SequenciaSaida(FormImprime->QuickRep1);
    }
}
