#pragma once
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/objects/Streamable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp programming-table class, as the register framework
// asks for them: a model's catalogue holds one row a class, so that a table class
// adds only its record layout and its Paradox table.
struct TSharpPrgSpec {
    // Record size taken from the class's record layout (variable records).
    static constexpr int kRecSizeByLayout = -1;
    // MaxRecsInBlk by the inherited rule: the owner's BlkMaxBytes div PrgRecSize.
    static constexpr int kMaxRecsByBlock = 0;

    const char* className;
    const char* prgName;
    std::uint8_t prgCode;
    int recSize; // characters of the memory image, or kRecSizeByLayout
    const char* rjeCode;
    tEcrPrgCapSet caps;
    int maxRecsInBlk;        // a fixed limit, or kMaxRecsByBlock
    const char* formClass;   // maintenance form ("" none)
    const char* detailForm;  // single-record form of the grid ("" none)
    const char* printLayout; // listing of the grid ("" none)
};

// The row of `rows` whose `key` (its className unless told) is `name`; null
// when there is none.
template <class Row>
const Row* FindSharpRowByClass(const std::vector<Row>& rows, const std::string& name,
                               const char* Row::*key = &Row::className) {
    for (const Row& row : rows)
        if (name == row.*key)
            return &row;
    return nullptr;
}

// The names a class's catalogue row is looked up by, in order: the class's own,
// then those of its registered parent classes up to `root` (not included).
std::vector<std::string> SharpClassLineage(const std::string& className, TClassRef root);

// The row `find` answers for the first name of the class's lineage that has one;
// null when none has.
template <class Row>
const Row* FindSharpClassRow(const std::string& className, TClassRef root,
                             const Row* (*find)(const std::string&)) {
    for (const std::string& name : SharpClassLineage(className, root))
        if (const Row* row = find(name))
            return row;
    return nullptr;
}

// The catalogue row of an object's class, looked up by FindSharpClassRow on
// first use (the class of an object never changes) and kept.
template <class Row, const Row* (*Find)(const std::string&)> class TSharpClassRow {
public:
    const Row* Of(const std::string& className, TClassRef root) const {
        if (!looked_) {
            looked_ = true;
            row_ = FindSharpClassRow<Row>(className, root, Find);
        }
        return row_;
    }

private:
    mutable const Row* row_ = nullptr;
    mutable bool looked_ = false;
};

// A Sharp programming table whose constants come from its row of a model's
// catalogue: `Find` answers a model's row by class name, looked up for the class,
// then for its registered parent classes below `Root` (the model's table base).
// A class without a row gives Fallback's answers. The row type names prgName,
// prgCode, caps, recSize (with kRecSizeByLayout), formClass, detailForm and
// printLayout.
template <class Row, const Row* (*Find)(const std::string&), class Root, class Base = tEcrPrgSharp,
          class Fallback = tEcrPrgSharp>
class TSharpCataloguedPrg : public Base {
public:
    std::string PrgName() const override { return Spec() ? Spec()->prgName : this->Fallback::PrgName(); }
    uint8_t PrgCode() const override { return Spec() ? Spec()->prgCode : this->Fallback::PrgCode(); }
    tEcrPrgCapSet PrgCapSet() const override { return Spec() ? Spec()->caps : this->Fallback::PrgCapSet(); }
    int GetPrgRecSize() const override {
        if (Spec() && Spec()->recSize != Row::kRecSizeByLayout)
            return Spec()->recSize;
        return this->Fallback::GetPrgRecSize();
    }
    std::string GetFormClass() const override {
        return Spec() ? Spec()->formClass : this->Fallback::GetFormClass();
    }
    std::string GetDetailForm() const override {
        return Spec() ? Spec()->detailForm : this->Fallback::GetDetailForm();
    }
    std::string GetGrdRptForm() const override {
        return Spec() ? Spec()->printLayout : this->Fallback::GetGrdRptForm();
    }

    // The class's catalogue row (looked up once); null when it has none.
    const Row* Spec() const { return row_.Of(this->ClassName(), ClassOf<Root>()); }

private:
    TSharpClassRow<Row, Find> row_;
};

// A catalogued table of a TSharpPrgSpec row, which also gives MaxRecsInBlk
// (unless kMaxRecsByBlock) and the remote-job code.
template <const TSharpPrgSpec* (*Find)(const std::string&), class Root, class Base = tEcrPrgSharp,
          class Fallback = tEcrPrgSharp>
class TSharpSpecPrg : public TSharpCataloguedPrg<TSharpPrgSpec, Find, Root, Base, Fallback> {
public:
    int MaxRecsInBlk() const override {
        if (this->Spec() && this->Spec()->maxRecsInBlk != TSharpPrgSpec::kMaxRecsByBlock)
            return this->Spec()->maxRecsInBlk;
        return this->Fallback::MaxRecsInBlk();
    }
    std::string GetPrgRjeCode() const override {
        return this->Spec() ? this->Spec()->rjeCode : this->Fallback::GetPrgRjeCode();
    }
};

} // namespace ecr
