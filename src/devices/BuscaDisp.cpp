#include "devices/BuscaDisp.h"

#include "platform/Estado.h"

TFormBuscaDisp* FormBuscaDisp = nullptr;
uint32_t MacNaoConversor1 = 0;
uint32_t MacNaoConversor2 = 0;

namespace {
plataforma::RegistroReset reset([] {
    MacNaoConversor1 = 0;
    MacNaoConversor2 = 0;
});
} // namespace

TFormBuscaDisp::TFormBuscaDisp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBuscaDisp"));
}

TFormBuscaDisp::~TFormBuscaDisp() = default;

#include "moc_BuscaDisp.cpp"
