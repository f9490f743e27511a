// Windows shown beside a modal window stay usable while it is shown.
#pragma once

class QWidget;

namespace plataforma {

// For the whole application, from its creation: a window (a dialog shown without a modal show
// of its own) that appears while a modal window is on screen — a side window of the reading
// window, or a window one of those opens in turn — belongs to that modal window, over it and
// taking clicks, instead of being blocked by it. Nothing needs to ask for it.
//
// Shows `janela` without waiting and brings it to the front (beside the modal window on
// screen, if any, as above).
void MostrarNaFrente(QWidget* janela);

} // namespace plataforma
