// Closing-register reading window.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>

// A plain dialog without members of its own; FormLerDispHorosazonal is the shared handle through
// which other code reaches it.
class TFormLerDispHorosazonal : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerDispHorosazonal(QWidget* parent = nullptr);
    ~TFormLerDispHorosazonal() override;
};

extern plataforma::Instancia<TFormLerDispHorosazonal> FormLerDispHorosazonal;
