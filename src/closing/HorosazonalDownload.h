// Closing-download schedule window and its schedule file "horo.prg".
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

#include <array>
#include <cstdint>

class TFormHorosazonalDownload : public QDialog {
    Q_OBJECT
public:
    explicit TFormHorosazonalDownload(QWidget* parent = nullptr);
    ~TFormHorosazonalDownload() override;
};

extern plataforma::Instancia<TFormHorosazonalDownload> FormHorosazonalDownload;

// The closing schedule as "horo.prg" stores it.
inline constexpr int kTamanhoStHoro = 432;
extern std::array<uint8_t, kTamanhoStHoro> stHoro;
// Set when the switch-on delay of the closing scheduler has elapsed.
extern uint8_t AtrasoLigaSDDecorrido;

// Reads "horo.prg" from the program folder into stHoro. A missing or short file cannot give
// a schedule: the operator is told to remove it and the program ends (false).
bool CarregaStHoro();
