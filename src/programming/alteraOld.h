// Parameter window of the meters.
#pragma once

#include <QDialog>

class TFormAlteraOld : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlteraOld(QWidget* parent = nullptr);
    ~TFormAlteraOld() override;
};

extern TFormAlteraOld* FormAlteraOld;
