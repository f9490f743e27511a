// File-name prompt of the partitioned mass-memory export.
#pragma once

#include <QDialog>

class TFormEnterFileName : public QDialog {
    Q_OBJECT
public:
    explicit TFormEnterFileName(QWidget* parent = nullptr);
    ~TFormEnterFileName() override;
};

extern TFormEnterFileName* FormEnterFileName;
