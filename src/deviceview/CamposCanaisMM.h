// The main window's mass-memory channel panel: fifty numbered slots, each a label whose hint
// is the channel's description and a read-only edit showing its short name.
#pragma once

#include <QString>

class QWidget;
class TFormMain;

// Entry i (1..50): the edit of slot i; entry 51 + i (52..101): its label; 0 and 51 empty.
extern QWidget* CamposCanaisMM[102];

struct NomeCanalMM {
    QString Nome;        // short name; empty: the slot has no channel
    QString Descricao;   // long description
};
// Indexed by slot number 1..50 (entry 0 unused).
extern NomeCanalMM NomesCanaisMM[51];

void CriarCamposCanaisMM(TFormMain* janela);
void ExibirCamposCanaisMM(TFormMain* janela, int quantidade);
void PreencherCamposCanaisMM(TFormMain* janela);
