// Rules the register views share: which connection types show a quantity, the two word
// encodings of the 16-bit views, their scaling and the energy rule. No widgets here.
#pragma once

#include <QString>
#include <cstdint>

// Sets of connection types (TipoLigacao) under which a quantity is shown.
enum class GrupoLigacao {
    Sempre,
    TensaoL1,        // 0, 1, 2, 48, 49, 80
    TensaoL2,        // 0, 4, 48, 49, 80
    TensaoL3,        // 0, 1, 48, 49, 80
    CorrenteL1,      // 0, 1, 2, 4, 17, 48, 49, 80
    CorrenteL2,      // 0, 4, 48, 49
    CorrenteL3,      // 0, 1, 4, 17, 48, 49, 80
    PotenciaL1,      // 0, 1, 2, 48, 49 (P, Q, S and power factor of a phase)
    PotenciaL2,      // 0, 48, 49
    PotenciaL3,      // 0, 1, 48, 49
    Trifasico,       // 0, 1, 3, 4, 17, 48, 49, 80
    EntreLinhas,     // 0
    Neutro,          // 0, 4
    MenosQuatro,     // every type but 4
    THDTensaoL3,     // 0, 1, 17, 48, 49, 80
    TensaoL1Com17,   // 0, 1, 2, 17, 48, 49, 80
    TensaoL2Com17,   // 0, 4, 17, 48, 49, 80
};
bool MostraNaLigacao(GrupoLigacao grupo, int tipoLigacao);

// The two 16-bit views: signed words, or words offset by 32768.
enum class Codificacao { Sinalizada, Deslocada };

// A value word: -32768..32767 either way.
int32_t PalavraVisao(uint16_t w, Codificacao c);
// A THD word: taken unsigned in the signed view, offset like every word in the other.
int32_t PalavraTHD(uint16_t w, Codificacao c);
// Two words, the first one high: two's complement, or unsigned less 2^31.
int64_t ParVisao(uint16_t alta, uint16_t baixa, Codificacao c);

// Scaling of a raw value; each result is a 32-bit float, as the device's values are kept.
float EscalaTensao(double r, float tp);
float EscalaCorrente(double r, float tc, int modelo, int versao);   // the model-150 factors
float EscalaNeutro(double r, float tc);
float EscalaPotencia(double r, float tp, float tc, int modelo, int versao);
float EscalaFatorPotencia(double r);
float EscalaFrequencia(double r);

// A quantity shown through FormatarGrandeza: the number, and the unit with its prefix.
struct TextoGrandeza {
    QString valor;
    QString unidade;
};
TextoGrandeza TextoComPrefixo(float valor, const QString& unidadeBase);

// Energies and demands: from 1 up in the large unit, below 1 (zero too) ×1000 in the small one.
TextoGrandeza TextoEnergia(float valor, const QString& grande, const QString& pequena);

// The models whose views show the neutral current (and the device's minima and maxima).
bool ModeloVisaoNeutro(int modelo, int versao, int firmware);
// The models with the extended block: temperature, line voltages, maxima and THD.
bool ModeloVisaoEstendida(int modelo);
