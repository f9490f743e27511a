// Start-up timing support: with the environment variable XELORREAD_AVISO_JANELA set to an open
// file descriptor, the title of each top-level window is written there, one line, the first
// time the window is exposed (tools/bench_inicio reads it). Unset in normal use: nothing is
// installed.
#pragma once

class QCoreApplication;

namespace plataforma {

void AvisarJanelasExpostas(QCoreApplication* aplicacao);

} // namespace plataforma
