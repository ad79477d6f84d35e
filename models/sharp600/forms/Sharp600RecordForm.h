#pragma once
// A record form of the 600 declared as data: labelled data-aware edits and
// check boxes, and choice lists that are not data-aware (the item index is
// the field's value; a logical field: item 1 true). The lists are filled from
// the record on activation (and after Next and Previous) and written back in
// the OK step before the base OK runs.
#include "core/forms/EcrPrgMntCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

namespace ecr {

struct TSharp600Control {
    enum TKind {
        Edit,     // data-aware edit (maxLength 0: the field's size)
        ReadOnly, // data-aware edit that cannot be typed into
        Secret,   // data-aware edit showing a mask character a character
        Check,    // data-aware check box
        List,     // choice list, item index = the field's number
        Flag,     // choice list of a logical field
        FlagAny,  // choice list of a logical field: true for any choice but the first, or none
        DBList,   // data-aware list of texts
        Panel,    // a frame: the following controls (until the next Panel or End) are placed in it
        EndPanel,
        Column, // further controls start a new column
    };
    TKind kind;
    const char* name;
    std::string caption;
    std::string field;
    int maxLength = 0;
    std::vector<std::string> items = {};
};

// The choice lists of a form and their fields.
class TSharp600Lists {
public:
    void Add(QComboBox* combo, const std::string& field, TSharp600Control::TKind kind);
    // Each list shows its field's value (no item when out of range).
    void Load(TTable& table) const;
    // Each list's choice into its field; the record is put into edit state first.
    void Save(TTable& table) const;

private:
    struct TBinding {
        QComboBox* combo;
        std::string field;
        TSharp600Control::TKind kind;
    };
    std::vector<TBinding> lists_;
};

// The one-record forms (the bases' Next and Previous) built from a list of controls.
class TSharp600RecordForm : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TSharp600RecordForm(QWidget* owner, const char* objectName, const char* caption,
                        const std::vector<TSharp600Control>& controls);

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

    // A control by its name; null when the form has none.
    QWidget* Control(const std::string& name) const;
    template <class T> T* ControlAs(const std::string& name) const { return qobject_cast<T*>(Control(name)); }

protected:
    // The lists from the record, and back.
    void LoadLists();
    void SaveLists();
    // The field for writing: the record is put into edit state first.
    TField& EditField(const std::string& name);

private:
    TSharp600Lists lists_;
    std::map<std::string, QWidget*> controls_;
};

// The same for forms of one record without Next and Previous.
class TSharp600SingleForm : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TSharp600SingleForm(QWidget* owner, const char* objectName, const char* caption,
                        const std::vector<TSharp600Control>& controls);
    QWidget* Control(const std::string& name) const;

private:
    std::map<std::string, QWidget*> controls_;
};

// Lays the controls out on `form` (columns of labelled rows), adds its choice
// lists to `lists` when given, and answers the controls by name.
std::map<std::string, QWidget*> BuildSharp600Controls(QWidget* form,
                                                      const std::vector<TSharp600Control>& controls,
                                                      TSharp600Lists* lists = nullptr);

// A one-record form of choice lists, check boxes and edits on the pages of a notebook.
class TSharp600NotebookForm : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    struct TPage {
        std::string caption;
        std::vector<TSharp600Control> controls;
    };
    TSharp600NotebookForm(QWidget* owner, const char* objectName, const char* caption, const char* notebook,
                          const std::vector<TPage>& pages);
    QTabWidget* Notebook() const { return notebook_; }
    QWidget* Control(const std::string& name) const;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

private:
    QTabWidget* notebook_;
    TSharp600Lists lists_;
    std::map<std::string, QWidget*> controls_;
};

} // namespace ecr
