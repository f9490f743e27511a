// Closing-download schedule window.
#pragma once

#include <QDialog>

class TFormHorosazonalDownload : public QDialog {
    Q_OBJECT
public:
    explicit TFormHorosazonalDownload(QWidget* parent = nullptr);
    ~TFormHorosazonalDownload() override;
};

extern TFormHorosazonalDownload* FormHorosazonalDownload;
