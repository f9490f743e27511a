// The file dialogs' filters: the program writes them the Windows way.
#pragma once

#include <QString>

namespace plataforma {

// Windows-style filters ("Texto|*.txt|Todos|*.*") become Qt filters ("Texto (*.txt);;Todos (*.*)");
// a Qt filter is kept as it is.
QString FiltroQt(const QString& filtro);

} // namespace plataforma
