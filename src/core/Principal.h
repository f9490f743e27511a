// What the layers below the main window may ask of it. The main window registers these at
// start-up; until then (and in tests without it) each does nothing, or answers as if no main
// window existed.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QDialog;
class QString;
class QWidget;

namespace principal {

// What the download windows copy from the main window's selected-device panel when shown.
struct Cabecalho {
    QString RotuloSerie, RotuloEndereco, RotuloDescricao, RotuloIA, RotuloMA;   // label captions
    QString Tempo;            // the interval's unit ("minutos", "segundos")
    QString IA;               // the integration interval field
    bool GravacaoVisivel = false;
    QString Gravacao;         // the recording field
    QString PainelStatus1;    // status panel 1
};

// The main window's selected-device identity fields.
struct Identidade {
    QString Serie, Endereco, Descricao;
};

struct Ganchos {
    std::function<QWidget*()> Janela;                 // the main window, as a dialog parent
    std::function<void()> Mostrar;                    // show it again after a feature window
    std::function<void()> Fechar;                     // end the program through its close
    std::function<void()> FocarGrade;                 // give the device grid the focus
    std::function<void()> CarregarDispositivo;        // load the register's current row
    // Selects the grid's current row again; true when its device became current.
    std::function<bool()> SelecionarLinhaAtual;
    std::function<void()> AtualizarMenusCadastro;     // menus after the register changed
    std::function<void()> MostrarDispositivoSelecionado;
    std::function<void(bool)> HabilitarMenus;         // commands that need a logged-in operator
    std::function<void(bool)> MostrarCadastro;        // the register area and its buttons
    std::function<void()> AplicarAcessoRestrito;      // the read-only login's disabled controls
    std::function<void()> MostrarParametros;          // the current device in the parameter panel
    std::function<void(int32_t)> AdicionarPorEndereco; // register the device found at a unit id
    std::function<void(int, const QString&)> DefinirPainelStatus; // text of a status-bar panel
    // What the reading window copies from the main window or asks of it.
    std::function<QString(int)> PainelStatus;          // text of a status-bar panel
    std::function<QString()> NomeModelo;               // the current device's model name
    std::function<QString()> VersaoHardware;           // the current device's hardware version
    std::function<void()> IniciarAlertaFirmware;       // the one-shot firmware-version check
    std::function<void()> AlterarParametros;           // the parameter change of the current device
    std::function<void()> AdicionarManualmente;       // the "add a device by hand" command
    // The mass-memory interval of the parameter panel and its unit ("segundos", "minutos").
    std::function<QString()> TextoIA;
    std::function<QString()> TextoUnidadeIA;
    // Reads the current device's ratios into the parameter panel (mirrored into the open
    // feature windows); false when the read failed or there is no main window.
    std::function<bool()> LerRelacoesTransformacao;
    std::function<QString()> TextoVersao;             // firmware as the panel shows it
    std::function<Cabecalho()> LerCabecalho;
    // The mass-memory channel panel: the hint of slot n's numbered label (1..50), and a
    // refresh from the channel names after a reader ran (interval and its unit when read,
    // the number of slots shown when more than 0).
    std::function<QString(int)> DicaCanalMM;
    std::function<void(int, const QString&)> DefinirDicaCanalMM;
    std::function<void(const std::optional<QString>&, const std::optional<QString>&, int)> MostrarCanaisMM;
    std::function<void(const QString&)> MostrarDica;   // the main window's own hint handler
    std::function<void()> OcultarBotaoEventos;          // hides the "Eventos" button
    std::function<Identidade()> IdentidadeDispositivo;
    // A device-choice dialog walks the register's cursor: true while one is open (the grid
    // keeps its highlight and scroll), false when it has closed (the grid shows the cursor's
    // row again from where it was).
    std::function<void(bool)> EscolhaDispositivoAberta;
};

// Registers the main window's side; an empty member keeps the default.
void Registrar(Ganchos ganchos);
// Back to no main window (the program-wide reset calls this).
void Limpar();

QWidget* Janela();
bool Visivel();
void Mostrar();
void Fechar();
void FocarGrade();
void CarregarDispositivo();
bool SelecionarLinhaAtual();
void AtualizarMenusCadastro();
void MostrarDispositivoSelecionado();
void HabilitarMenus(bool habilitar);
void MostrarCadastro(bool mostrar);
void AplicarAcessoRestrito();
void MostrarParametros();
void AdicionarPorEndereco(int32_t endereco);
void DefinirPainelStatus(int painel, const QString& texto);
QString PainelStatus(int painel);   // "" without a main window
QString NomeModelo();
QString VersaoHardware();
void IniciarAlertaFirmware();
void AlterarParametros();
void AdicionarManualmente();
QString TextoIA();          // empty without a main window
QString TextoUnidadeIA();
bool LerRelacoesTransformacao();
QString TextoVersao();
Cabecalho LerCabecalho();
QString DicaCanalMM(int slot);
void DefinirDicaCanalMM(int slot, const QString& dica);
void MostrarCanaisMM(const std::optional<QString>& intervalo, const std::optional<QString>& unidade, int canais);
void OcultarBotaoEventos();
Identidade IdentidadeDispositivo();   // empty without a main window
void EscolhaDispositivoAberta(bool aberta);

// For its scope something walks the register's cursor (a device-choice dialog, the
// configuration printout): the grid keeps its highlight and scroll meanwhile and shows the
// cursor's row again at the end.
class CaminhadaNoCadastro {
public:
    CaminhadaNoCadastro() { EscolhaDispositivoAberta(true); }
    ~CaminhadaNoCadastro() { EscolhaDispositivoAberta(false); }
    CaminhadaNoCadastro(const CaminhadaNoCadastro&) = delete;
    CaminhadaNoCadastro& operator=(const CaminhadaNoCadastro&) = delete;
};

// The same for a walk through the register that leaves the current device as it was: however
// it ends, the cursor comes back to the current device's row (to the row it stood on when no
// row holds the current device), where the grid shows it again.
class CaminhadaPeloCadastro {
public:
    CaminhadaPeloCadastro();
    ~CaminhadaPeloCadastro();
    CaminhadaPeloCadastro(const CaminhadaPeloCadastro&) = delete;
    CaminhadaPeloCadastro& operator=(const CaminhadaPeloCadastro&) = delete;

private:
    int linhaAnterior_;   // 0-based; -1 with no row
};

// The same for a look-up or a probe of a device not current (a connection marks the row of its
// address, a write reopens the register): however it ends, the cursor is back on the row it
// stood on.
class CursorMantido {
public:
    CursorMantido();
    ~CursorMantido();
    CursorMantido(const CursorMantido&) = delete;
    CursorMantido& operator=(const CursorMantido&) = delete;

private:
    CaminhadaNoCadastro caminhada_;
    std::optional<int> serie_;   // the serial number of the cursor's row
};

// Moves the register's cursor to the current device's row; false, the cursor where it was,
// when no row holds it.
bool VoltarALinhaDoAtual();

// The program's hint handler, which the main window and the windows that follow it send
// their controls' hints to. An empty handler puts the main window's back.
void InstalarDica(std::function<void(const QString&)> manipulador);
void Dica(const QString& dica);

// Hides the main window when it is visible; true when it did.
bool Ocultar();
// Shows `janela` without waiting, the main window hidden until it finishes (unless the
// window shows it again itself).
void MostrarOcultando(QDialog* janela);

} // namespace principal

