#pragma once
#include <QProgressBar>
#include <QWidget>

namespace ecr {

// A horizontal percentage meter: the filled part lime, the rest in the window
// colour, the percentage written across it.
class TPercentMeter : public QProgressBar {
    Q_OBJECT
public:
    explicit TPercentMeter(QWidget *parent = nullptr);
    int Percent() const { return value(); }
    void SetPercent(int percent); // clamped to 0..100
};

// "Save Progress": one percentage meter that the caller moves on as it works
// (done * 100 div total). Shown without waiting and freed by the caller, who may
// replace the caption.
class TfmSaveProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfmSaveProgress(QWidget *owner = nullptr);

    TPercentMeter *OvcMSaveProgress;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace ecr
