// Mass-memory reading window: downloads the current device's mass memory record by record
// into a grid, with the resume of an interrupted download, progress and stop.
#pragma once

#include "platform/Instancia.h"
#include "massmemory/DecodificacaoMM.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TBarraStatusGauge;
class TStringGrid;

// Unit id of every request of the download, taken from EnderecoAtual when the window shows.
extern int32_t EnderecoLeituraMM;
extern bool CtrlPressionadoMM;    // Ctrl is held down
extern bool LeituraMMEmCurso;     // the read or the save button is disabled
extern int32_t NumCanaisMM;       // slots the channel refresh handles (10, or 20)

class TFormLerMM : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerMM(QWidget* parent = nullptr);
    ~TFormLerMM() override;

    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButtonLer = nullptr;
    QToolButton* SpeedButtonParar = nullptr;
    QToolButton* SpeedButtonLerGravar = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* SpeedButtonFechar = nullptr;
    QPushButton* igHelpButton1 = nullptr;
    QLabel* LabelSerie = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditEnd = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLabel* LabelIA = nullptr;
    QLineEdit* EditIA = nullptr;
    QLabel* LabelTempo = nullptr;
    QLabel* LabelMA = nullptr;
    QLineEdit* EditGravacao = nullptr;
    TStringGrid* StringGrid = nullptr;
    TBarraStatusGauge* StatusBar = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormKeyDown(int tecla);
    void FormKeyUp(int tecla);
    void FormResize();
    void StringGridMouseMove(int x, int y);
    void SpeedButtonLerClick();
    void SpeedButtonLerGravarClick();
    void SpeedButtonPararClick();
    void SpeedButtonFecharClick();
    void FormClose();

    // Used by the download and the save.
    void HabilitarBotoesLeitura(bool ler, bool gravar);
    void IndicarLeituraParada();
    void MostrarDicaMM(const QString& dica);
    // Reads the channel configuration again (models 128, 146, 148, 160, 161, 176): 0 when
    // read and shown, -1 after a failed read (message shown, buttons enabled).
    int32_t LerCanaisMM(bool inicio);

    // A download is running (from its busy state until it has returned).
    bool Baixando() const { return baixando_; }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void Baixar();
    void FimDownload(bool bip);
    void PainelEmTexto();
    void GarantirColunas(int canais);
    void DecodificarRegistro(const uint8_t* registro, int linha, int canais, int largura);

    bool baixando_ = false;
    bool fecharAoTerminar_ = false;
    bool motor_ = false;          // the grid has the motor-module columns
    bool falhou_ = false;         // the last download ended on a failed read
    uint16_t codigosCanais_[21] = {};   // channel codes of the last channel refresh
    DecodificacaoMM decodificacao_;     // the running download's decoder state
    QString dica_;                // the grid's current hint
};

extern plataforma::Instancia<TFormLerMM> FormLerMM;
