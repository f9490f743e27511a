#include "devices/BuscaDisp.h"

TFormBuscaDisp* FormBuscaDisp = nullptr;

TFormBuscaDisp::TFormBuscaDisp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBuscaDisp"));
}

TFormBuscaDisp::~TFormBuscaDisp() = default;

#include "moc_BuscaDisp.cpp"
