// Report window: the printed configuration and reading reports. The window itself is never
// shown; only its two report pages are previewed and printed.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QStringList>

class TQuickRep;

class TFormImprime : public QDialog {
    Q_OBJECT
public:
    explicit TFormImprime(QWidget* parent = nullptr);
    ~TFormImprime() override;

    // Titles of both pages and the captions of the configuration page's slots.
    void FormCreate();

    // Configuration page "DISPOSITIVOS": eight device slots at fixed places.
    TQuickRep* QuickRep1 = nullptr;
    // Text page "RELATORIO DO DISPOSITIVO": one memo of any number of lines.
    TQuickRep* QuickRep2 = nullptr;
    // The text page's lines; callers empty it, append one entry per printed line and run the
    // output sequence on QuickRep2.
    QStringList* QRMemo = nullptr;

    // Output sequence of a page: preview, print dialog (the page's Tag becomes 0 when it was
    // confirmed, 1 when it was cancelled), print on the chosen printer when confirmed.
    void SequenciaSaida(TQuickRep* pagina);
};

extern plataforma::Instancia<TFormImprime> FormImprime;
