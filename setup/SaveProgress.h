#pragma once
#include "setup/DataDivide.h"

#include <QWidget>

#include <memory>
#include <string>

namespace ecr::ui {
class TOvcMeter;
}

namespace ecr::setup {

// "Save Progress": a caption and one percentage meter, shown without blocking.
class TfrmSaveProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSaveProgress(QWidget* owner = nullptr);
    ui::TOvcMeter* OvcMSaveProgress;
};

// Progress windows of the data divide, as save-progress windows over `owner`.
TDivideProgressFactory SaveProgressFactory(QWidget* owner);

} // namespace ecr::setup
