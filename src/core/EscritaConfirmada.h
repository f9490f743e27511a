// A write sequence the operator confirmed (a reset, a parameter change, a programming) runs
// to its end whatever is clicked meanwhile: the device is never left half written in silence.
#pragma once

#include "platform/Dialogos.h"

#include <memory>

class QWidget;

// For its scope, from the confirmation to the closing message: the buttons of `janela` are
// greyed (each one given back as it was, unless something else set it meanwhile), and a
// close of `janela` asked meanwhile (its title bar, Esc) acts once the sequence has ended.
// Should the window go some other way, the sequence is still no closed window's loop: its
// requests go out and its failure message is shown.
class EscritaConfirmada {
public:
    explicit EscritaConfirmada(QWidget* janela);
    ~EscritaConfirmada();
    EscritaConfirmada(const EscritaConfirmada&) = delete;
    EscritaConfirmada& operator=(const EscritaConfirmada&) = delete;

private:
    class Guarda;
    plataforma::SequenciaConfirmada sequencia_;
    std::unique_ptr<Guarda> guarda_;
};
