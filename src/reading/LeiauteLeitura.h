// What the reading window shows, hides, enables and greys for a device, as plain data: the
// window reads the state of the controls the layout touches into a LeiauteLeitura, asks
// CalcularLeiauteLeitura for the new state and applies it in one place. The window keeps what
// the previous device left, so only what a rule sets changes.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// One control (a tab sheet too) as the layout sees it.
struct EstadoControleLeitura {
    bool visivel = true;      // its own flag (a tab sheet: its tab shown)
    bool habilitado = true;
    bool apagado = false;     // a value edit drawn in the button-face colour (switched off)
};

// The device and login the layout depends on.
struct EntradaLeiauteLeitura {
    int modelo = 0;
    int versao = 0;     // sub-model; 255 for none
    int firmware = 0;
    uint8_t recursos[17] = {};   // RecursosDispositivo
    bool administrador = false;  // LoginNormal == 0
    bool acessoRestrito = false; // the read-only login
    uint8_t tipoEA1 = 0;         // TipoEntradaAnalogica1 / 2
    uint8_t tipoEA2 = 0;
};

// Which layout routine of the newer families takes over.
enum class PreparoLeitura { Nenhum, Lumbra, LumbraDC };

struct LeiauteLeitura {
    // Every control the layout touches, by object name.
    QHash<QString, EstadoControleLeitura> controles;
    // Captions set, by object name.
    QHash<QString, QString> textos;
    std::optional<int> largura;           // the window's width
    std::optional<int> esquerdaMinMax;    // x of SpeedButtonMinMax
    std::optional<int> escalaEA1, escalaEA2;
    QString paginaAtiva;                  // tab sheet made current
    PreparoLeitura preparo = PreparoLeitura::Nenhum;
    bool iniciarTimer1 = false;           // the one-shot preset of model 176
    bool iniciarAlertaFirmware = false;   // the main window's firmware-version check
    bool completo = false;                // went past the newer families' early end

    EstadoControleLeitura& operator[](const QString& nome) { return controles[nome]; }
    const EstadoControleLeitura Estado(const QString& nome) const { return controles.value(nome); }
};

// Object names of every control CalcularLeiauteLeitura may change; the window reads these.
const QStringList& ControlesLeiauteLeitura();

// The layout for one opening of the window, starting from `estado` (the controls as the
// previous device left them).
void CalcularLeiauteLeitura(LeiauteLeitura& estado, const EntradaLeiauteLeitura& e);

