#pragma once
// The 750 report option dialogs: variants of TfmEcrRptOptSharp750 that
// disable some controls and, after the inherited load, set them to the fixed
// values their reports need. Accept stores every control through the
// inherited SaveRptOpts, so the fixed values reach the report's Opts.
#include "core/forms/EcrRptOpt.h"

#include <QLabel>

namespace ecr {

// Server report: one register or the "IRC" (all), always every item.
class TfmEcrRptOptSharp750Srvr : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp750Srvr(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Daily area only.
class TfrmEcrRptOptSharp750NoArea2 : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoArea2(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Daily area only, every item.
class TfrmEcrRptOptSharp750NoArea2NoZero : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoArea2NoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Periodic area only.
class TfrmEcrRptOptSharp750NoArea1 : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoArea1(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Periodic area only, every item.
class TfrmEcrRptOptSharp750NoArea1NoZero : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoArea1NoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Read only, every item.
class TfrmEcrRptOptSharp750NoZNoZero : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoZNoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Periodic area, read only, every item.
class TfrmEcrRptOptSharp750NoArea1NoZNoZero : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoArea1NoZNoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Daily area, read only, every item.
class TfrmEcrRptOptSharp750NoArea2NoZNoZero : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750NoArea2NoZNoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// T-LOG: daily area, no tape, every item, stand-alone; only the mode is chosen.
class TfrmEcrRptOptSharp750TLog : public TfrmEcrRptOptSharp750NoArea2 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750TLog(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Employee time: periodic area, every item, stand-alone or all, with the
// warning that a reset needs every employee clocked out.
class TfrmEcrRptOptSharp750EmplTime : public TfmEcrRptOptSharp750 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp750EmplTime(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;

    QLabel *Label1, *Label2;
};

// Registers the ten dialogs under their class names.
void RegisterSharp750ReportOptForms();

} // namespace ecr
