// Fixture of the mass-memory configuration window tests: the current device on a simulated
// unit with its register row, and what the device received, in order.
#pragma once

#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "massmemory/CatalogoMM.h"

#include <QListWidget>
#include <utility>

namespace teste {

constexpr uint8_t kUnidadeMM = 1;
constexpr int kSerieMM = 4321;

inline QByteArray Hex(const char* texto) { return QByteArray::fromHex(texto); }

// A function-16 write as the device received it.
struct Escrita {
    int registro = 0;
    QByteArray dados;
};

class JanelaMemoriaTeste : public JanelaPrincipalTeste {
protected:
    // The current device: a simulated unit at 127.0.0.<final> and its register row.
    Simulador& Preparar(int modelo, int versao, int firmware, int final = 2) {
        Conexao().ClientSocket->abort();   // the next request connects to this device
        Simulador& sim = Dispositivo(final, kUnidadeMM, kSerieMM + final, modelo, versao, firmware);
        Cadastrar({kSerieMM + final, sim.Endereco(), modelo, versao, firmware, kUnidadeMM, QStringLiteral("Quadro")});
        EXPECT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerieMM + final));
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->Firmware = firmware;
        teste::Atual()->NSerie = kSerieMM + final;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidadeMM; }
        return sim;
    }

    // Holding registers from `registro` on, one value each.
    static void Registros(Simulador& sim, int registro, const QList<uint16_t>& valores) {
        for (int i = 0; i < valores.size(); ++i)
            sim.DefinirHolding(kUnidadeMM, registro + i, valores[i]);
    }

    static QStringList Itens(const QListWidget* lista) {
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            r.append(lista->item(i)->text());
        return r;
    }
    static QList<int> Numeros(const QListWidget* lista) {
        QList<int> r;
        for (const QString& t : Itens(lista))
            r.append(NumeroDoItem(t));
        return r;
    }

    static QList<Escrita> Escritas(const Simulador& sim) {
        QList<Escrita> r;
        for (const RequisicaoRegistrada& q : sim.Requisicoes())
            if (q.funcao == 16)
                r.append({q.endereco + 40001, q.bytes.mid(13)});
        return r;
    }
    // Registers written, in order; a write repeated at once (a retry) counts once.
    static QList<int> RegistrosEscritos(const Simulador& sim) {
        QList<int> r;
        for (const Escrita& e : Escritas(sim))
            if (r.isEmpty() || r.last() != e.registro)
                r.append(e.registro);
        return r;
    }
    static QByteArray Escrito(const Simulador& sim, int registro) {
        for (const Escrita& e : Escritas(sim))
            if (e.registro == registro)
                return e.dados;
        return {};
    }
    // Coils switched, in order; a command repeated at once (a retry) counts once.
    static QList<int> Coils(const Simulador& sim) {
        QList<int> r;
        for (const RequisicaoRegistrada& q : sim.Requisicoes())
            if (q.funcao == 5 && (r.isEmpty() || r.last() != q.endereco + 1))
                r.append(q.endereco + 1);
        return r;
    }
    static QList<std::pair<int, int>> Leituras(const Simulador& sim) {
        QList<std::pair<int, int>> r;
        for (const RequisicaoRegistrada& q : sim.Requisicoes())
            if (q.funcao == 3)
                r.append({q.endereco + 40001, q.quantidade});
        return r;
    }
    // Reads ("L") and writes ("E") in the order they arrived: "E42001/4", "L40007/1". A request
    // repeated at once (the request layer's retry on a loaded machine) counts once.
    static QStringList Sequencia(const Simulador& sim) {
        QStringList r;
        for (const RequisicaoRegistrada& q : sim.Requisicoes()) {
            if (q.funcao != 3 && q.funcao != 16)
                continue;
            const QString passo =
                QStringLiteral("%1%2/%3").arg(q.funcao == 3 ? 'L' : 'E').arg(q.endereco + 40001).arg(q.quantidade);
            if (r.isEmpty() || r.last() != passo)
                r.append(passo);
        }
        return r;
    }

    int Campo(const char* nome) { return CampoDaLinha(NSerieAtual, nome); }
};

} // namespace teste
