#pragma once
#include "core/framework/EcrForms.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "core/objects/Array.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace ecr {

class TdmCommBase;

// Field maps of the query server: which programming table or report class
// holds a kind of data and the Paradox fields that carry its parts (empty:
// the model has none). Each struct starts with the base model's values.

// The PLU table and the UPC table.
struct TItemPrgFields {
    std::string PrgClass;
    std::string CodeField;
    std::string NameField;
    std::vector<std::string> PriceFields;
    std::string SpareField;
    int CodeDigits = 13;
    std::string ModifiedField;
    std::string AddedField;
    std::string SignField;
    std::string DeptField;
    std::string DescField;
    std::string ScaleField;
    std::string CodeType = "Integer";
};
// The PLU report.
struct TItemRptFields {
    std::string RptClass;
    std::string CodeField;
    std::string LevelField; // empty when the report has no price levels
    std::string QuantityField;
    std::string AmountField;
    std::string Extra1Field;
    std::string Extra2Field;
};
// The financial report. Coded: one row per financial code, and List holds the
// code field and the amount field, then for each code its number and its
// label. Not coded: List holds the amount field names.
struct TFnclRptFields {
    std::string RptClass;
    bool Coded = false;
    int CodeCount = 0;
    std::vector<std::string> List;
};
// The group (department) table and report.
struct TGroupPrgFields {
    std::string PrgClass;
    std::string CodeField;
    std::string NameField;
};
struct TGroupRptFields {
    std::string RptClass;
    std::string CodeField;
    std::string AmountField;
};
// The employee table and the time-keeping report. JobsFromField: the report row
// names its job in a field (else one hours field per job, named hours field +
// job field); DecimalHours: hours and hundredths rather than hours and minutes.
struct TEmplPrgFields {
    std::string PrgClass;
    std::string CodeField;
    std::string NameField;
    std::vector<std::string> JobFields;
};
struct TEmplRptFields {
    std::string RptClass;
    bool JobsFromField = false;
    std::string NumberField;
    std::vector<std::string> JobFields;
    std::string HoursField;
    std::string OvertimeField; // empty when none
    bool DecimalHours = false;
};

// The data kinds of the query server's "Available", "PollList" and "Poll".
enum TQueryKind : int { qkPLU = 0, qkFncl = 1, qkGroup = 2, qkEmplTime = 3 };

// A register model: manufacturer, model and ROM version, the programming tables
// it has (Prgs, sorted by PrgName) and the reports it can be polled for (Rpts,
// sorted by RptName). The model owns both lists and, through them, every table
// and report object, whose owner it is.
//
// A concrete model is mostly a declaration: its entry in its family's model
// table (TEcrModelTable) lists its tables and reports, its ROM variants and how
// the model selection treats it, and its constructor calls
// CreateDeclaredFunctions(ClassOf<Self>()).
// The classes of the tables and reports a model's constructor lists.
struct TEcrListedClasses {
    std::vector<TClassRef> prgs;
    std::vector<TClassRef> rpts;
};

class tEcr : public TObject {
public:
    tEcr();
    ~tEcr() override;
    tEcr(const tEcr&) = delete;
    tEcr& operator=(const tEcr&) = delete;

    // The machine (or script, action) holding the model; not owned.
    TObject* Owner() const { return owner_; }
    void SetOwner(TObject* owner) { owner_ = owner; }

    virtual std::string MfgName() const { return "Manufacturer Undefined"; }
    virtual std::string ModelName() const { return "Model Undefined"; }
    virtual std::string RomName() const { return "ROM UNDEFINED"; }

    // The lists; null only for a model read back whose class defines no programs
    // (the machine's reader replaces such a model, see GetRomCode).
    TArray* Prgs() const { return prgs_.get(); }
    TArray* Rpts() const { return rpts_.get(); }
    int PrgCount() const { return prgs_ ? prgs_->Count() : 0; }
    int RptCount() const { return rpts_ ? rpts_->Count() : 0; }
    tEcrPrg* Prg(int index) const; // 1-based
    tEcrRpt* Rpt(int index) const; // 1-based
    // Replace the list (the model owns the new one and becomes its items' owner).
    void SetPrgs(std::unique_ptr<TArray> prgs);
    void SetRpts(std::unique_ptr<TArray> rpts);
    // Add one object, keeping the list's order; the model owns it.
    void AddPrg(std::unique_ptr<tEcrPrg> prg);
    void AddRpt(std::unique_ptr<tEcrRpt> rpt);

    // The classes the model selection offers below this model, in order: the
    // manufacturers for the abstract model, the models of a manufacturer, the
    // ROM versions of a model. From the model's declaration; unregistered names are left out.
    virtual std::vector<TClassRef> GetSubClasses() const;
    // The link data module of the model (the caller owns it); null: cannot be polled.
    virtual TdmCommBase* NewCommModule(QObject* owner);
    // The ROM code of the variant that replaces a stored model of this class when
    // the class defines no programs; empty in the base.
    virtual std::string GetRomCode() const { return {}; }

    // The model selection. CreateSelect builds an instance of `cls` (the abstract
    // model by default), runs SelectModel(level 0) on it and answers the chosen
    // model (null when cancelled); every other instance made on the way is freed.
    static std::unique_ptr<tEcr> CreateSelect(TObject* owner = nullptr, TClassRef cls = nullptr);
    // The model to keep for a choice of this object: a model without further
    // choice answers itself; otherwise the next selection level runs.
    virtual void GetModel(tEcr*& model);
    // One selection step ("Select Manufacturer", "Select Model", "Select ROM
    // Version" for levels 0, 1, 2; EAssertionFailed for another level). Lists one
    // instance of every class of GetSubClasses in "TfmEcrGet"; when it does not
    // end with OK the variable becomes null. The instances not chosen are freed;
    // the chosen one passes to the variable's holder.
    virtual void SelectModel(tEcr*& model, int level);

    // Program lists, in Prgs order. Only PrgsToMaint empties the list first.
    virtual void PrgsToSend(std::vector<std::string>& list) const;
    virtual void PrgsToSendAll(std::vector<std::string>& list) const;
    virtual void PrgsToSave(std::vector<std::string>& list) const;
    virtual void PrgsToMaint(std::vector<std::string>& list) const;
    // The list of a kind: 0 send, 1 save, 2 maintain.
    void PrgsOfKind(int kind, std::vector<std::string>& list) const;

    // Lookups. By class: the model's own object (not a copy); programs by exact
    // class name, reports ignoring letter case. By name: a deep copy of the first
    // object of that name ignoring letter case, owned by the caller and belonging to this model.
    tEcrPrg* FindPrgByClass(const std::string& className) const;
    tEcrRpt* FindRptByClass(const std::string& className) const;
    std::unique_ptr<tEcrPrg> ClonePrgByName(const std::string& name) const;
    std::unique_ptr<tEcrRpt> CloneRptByName(const std::string& name) const;
    // The report names in Rpts order, each once (ignoring letter case); the list is cleared first.
    void MakeRptLstBx(std::vector<std::string>& list) const;

    // The selection dialogs (opened by class name; a missing form raises ui::EClassNotFound).
    using TPrgChoice = std::vector<std::pair<std::string, std::unique_ptr<tEcrPrg>>>;
    std::unique_ptr<tEcrPrg> SelectAPrg(int kind);
    std::unique_ptr<TPrgChoice> SelectPrgs(int kind);
    std::unique_ptr<tEcrRpt> SelectARpt();
    void EditPrgIds(const std::string& defaultProgramId);

    // Field maps of the query server; each model overrides them for its tables.
    // The base maps nothing (the struct's initial values).
    virtual void GetPLUPrgFields(TItemPrgFields& map) const;
    virtual void GetUPCPrgFields(TItemPrgFields& map) const;
    virtual void GetPLURptFields(TItemRptFields& map) const;
    virtual void GetFnclRptFields(TFnclRptFields& map) const;
    virtual void GetGroupPrgFields(TGroupPrgFields& map) const;
    virtual void GetGroupRptFields(TGroupRptFields& map) const;
    virtual void GetEmplPrgFields(TEmplPrgFields& map) const;
    virtual void GetEmplRptFields(TEmplRptFields& map) const;

    // Answer lists of the query server, one text line an entry; each clears the
    // answer first. The table lists read the mapped programming table ("0" when
    // the model has none); the poll lists read the rows of one poll of the
    // mapped report, the poll id bound as a query parameter (EConvertError when
    // it is no number; "0" when the model has no such report).
    virtual void GetPLUList(std::vector<std::string>& answer);
    virtual void GetUPCList(std::vector<std::string>& answer);
    virtual void GetGroupList(std::vector<std::string>& answer);
    virtual void GetFnclList(std::vector<std::string>& answer);
    virtual void GetEmplList(std::vector<std::string>& answer);
    virtual void GetPLUPoll(std::vector<std::string>& answer, const std::string& pollId);
    virtual void GetFnclPoll(std::vector<std::string>& answer, const std::string& pollId);
    virtual void GetGroupPoll(std::vector<std::string>& answer, const std::string& pollId);
    virtual void GetTKPoll(std::vector<std::string>& answer, const std::string& pollId);
    virtual void GetPLUPrgInfo(std::vector<std::string>& answer);
    virtual void GetUPCPrgInfo(std::vector<std::string>& answer);

    // The report class of a data kind (the first value of its report map);
    // empty for a kind outside 0..3 or a model without such a report ("Available").
    std::string AvailableRptClass(int kind) const;
    // The machine's polls of a data kind in the table of all polls: the count,
    // then per poll "Poll Id", "Poll Date" as date and time text, "Poll Type",
    // "Polled Area" ("PollList"). Both values are bound as query parameters.
    void GetPollList(const std::string& machineId, int kind, std::vector<std::string>& answer) const;

protected:
    // In a model's constructor: replaces Prgs and Rpts with one new object of
    // each class its declaration lists (so a variant's constructor replaces
    // what its parent's constructor made). ERangeError for an undeclared model.
    void CreateDeclaredFunctions(TClassRef modelClass);
    // In a model's constructor: one new table (report) of `cls` added, none when
    // `cls` builds no table (report).
    void AddListedPrg(TClassRef cls);
    void AddListedRpt(TClassRef cls);

private:
    friend void ReadEcr(TObject& obj, TObjectReader& r);
    friend std::unique_ptr<TObject> BuildEcrToRead(TClassRef cls);
    // A model built for a record to be read into notes the classes of its
    // tables and reports instead of building them: the reader builds only those
    // the record does not hold.
    std::unique_ptr<TEcrListedClasses> listed_;
    void ItemList(const TItemPrgFields& map, std::vector<std::string>& answer);
    void ItemPrgInfo(const TItemPrgFields& map, std::vector<std::string>& answer);
    TObject* owner_ = nullptr;
    std::unique_ptr<TArray> prgs_;
    std::unique_ptr<TArray> rpts_;
};

// The register model written or read most recently through the object stream;
// programs and reports read back take it as their owner. Cleared when that model is freed.
tEcr* StreamingEcr();
void SetStreamingEcr(tEcr* ecr);

// Lookup on a model that may be absent: null when there is no model.
tEcrPrg* FindPrgByClass(const tEcr* ecr, const std::string& className);

// What the selection dialogs receive and hand back. The dialogs fill the list
// from the model (PrgsOfKind, MakeRptLstBx) and leave their choice as deep copies
// (ClonePrgByName, CloneRptByName) here.
class TEcrSelectContext : public ui::FormContext {
public:
    tEcr* Ecr = nullptr;
    int Kind = 0;                 // program list: 0 send, 1 save, 2 maintain
    bool Several = false;         // several programs ("Accept" shown) or one
    std::string DefaultProgramId; // the program-id editor's default
    std::unique_ptr<tEcrPrg> ChosenPrg;
    tEcr::TPrgChoice ChosenPrgs;
    std::unique_ptr<tEcrRpt> ChosenRpt;
};

// Stream procedures of register models: the nested Prgs record, then the nested
// Rpts record. Reading brings the lists up to date with the model's class:
// every table and report the class defines today, each keeping its stored state
// (program id, dates, options) when the stored record held its class.
void WriteEcr(const TObject& obj, TObjectWriter& w);
void ReadEcr(TObject& obj, TObjectReader& r);

// A class of a model table with its parent class (for the class registry).
struct TEcrClassDecl {
    TClassRef cls = nullptr;
    TClassRef parent = nullptr;
};
template <class T, class Parent> TEcrClassDecl EcrClass() {
    static_assert(std::is_base_of_v<Parent, T>);
    return {ClassOf<T>(), ClassOf<Parent>()};
}

// One model descriptor class as the model table declares it.
struct TEcrModelDecl {
    TEcrClassDecl model;
    // The tables and reports its constructor creates, one object each.
    std::vector<TClassRef> prgs;
    std::vector<TClassRef> rpts;
    // The selection: the classes offered below it (by class name; names not
    // registered are left out) and the level of that step: 1 for a
    // manufacturer's models, 2 for a model's ROM versions, -1 for a model chosen as it is.
    std::vector<std::string> subClasses;
    int selectLevel = -1;
};

// A family's declaration: every table, report and model class, registered with
// the stream procedures of its kind; manufacturers (selectLevel 1) join the first selection step.
struct TEcrModelTable {
    std::vector<TEcrClassDecl> prgs;
    std::vector<TEcrClassDecl> rpts;
    std::vector<TEcrModelDecl> models;
};

// Registers a family's classes and declarations. Idempotent: a class already
// registered is left as it is (families share tables).
void RegisterEcrModels(const TEcrModelTable& table);
// The declaration of a model class; null when none.
const TEcrModelDecl* FindEcrModelDecl(const std::string& className);
// The manufacturers offered by the first selection step, in registration order.
std::vector<TClassRef> EcrManufacturers();

// Registers tEcr, tEcrPrg, tEcrRpt and "ComparePrgs", "CompareRpts". Idempotent.
void RegisterEcrFramework();

} // namespace ecr
