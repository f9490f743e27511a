// Motor-module log viewer.
#pragma once

#include <QDialog>

class TFormLeituraLog : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraLog(QWidget* parent = nullptr);
    ~TFormLeituraLog() override;
};

extern TFormLeituraLog* FormLeituraLog;
