// Mass-memory configuration of the current device read from its holding registers: the
// integration interval (the main window's EditIA and LabelTempo) and the names and
// descriptions of the recorded channels (NomesCanaisMM). None of them shows a message or
// touches the channel slots themselves; the caller fills the panel afterwards.
#pragma once

class TFormMain;

// Models 160, 161 and 176. A failed first read empties the interval and the names and
// descriptions of slots 1 to 10.
void LerConfiguracaoMM();

// Newer families: 242 and 247, the AC models 243, 245, 246, 248 to 250, and the DC model 244.
// A failed read leaves the slots it would have written (and, for the first read, EditIA)
// as they were.
void LerCanaisMMTavik(TFormMain* janela);
void LerCanaisMMLumbra(TFormMain* janela);
void LerCanaisMMLumbraDC(TFormMain* janela);
