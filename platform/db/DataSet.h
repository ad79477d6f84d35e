#pragma once
#include "platform/db/DbError.h"
#include "platform/db/Field.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

// Notifications a data source passes on to the controls bound to it.
enum TDataEvent {
    deFieldChange,   // a field of the current record was assigned (the field is given)
    deRecordChange,  // the current record's values changed as a whole (cancel, refresh)
    deDataSetChange, // open, close, range, post, delete, refresh: re-read everything
    deDataSetScroll, // the cursor moved to another record
    deUpdateState,   // the state changed (browse, edit, insert, inactive)
    deUpdateRecord,  // before post: controls write their pending edits into the fields
};

// Locate options.
using TLocateOptions = unsigned;
constexpr TLocateOptions loCaseInsensitive = 1;
constexpr TLocateOptions loPartialKey = 2;

// A position a data set can return to. Survives inserts and other moves.
struct TBookmark {
    std::int64_t id = 0;
    bool valid = false;
    explicit operator bool() const { return valid; }
};

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

// The navigation, editing and event machinery shared by tables and queries.
// Semantics follow the platform's data sets: Next at the last record sets Eof and
// stays there; moving or appending while editing posts first; Close cancels an edit.
class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // Open/close.
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    // Fields of the current record (valid while open).
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int i) const;
    TField* FindField(const std::string& name) const;   // case-insensitive; nullptr when absent
    TField& FieldByName(const std::string& name) const; // EDatabaseError "Field 'X' not found"
    std::vector<std::string> FieldNames() const;

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // the number of records actually moved, signed
    bool Eof() const {
        ReadUnread();
        return eof_;
    }
    bool Bof() const {
        ReadUnread();
        return bof_;
    }
    bool IsEmpty();
    virtual int RecordCount() = 0;
    // Position in the current order, from 1 (0 when empty), and moving there.
    virtual int RecNo() = 0;
    void SetRecNo(int recNo);
    void Refresh();

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a pending insert or changed edit; an unchanged edit is cancelled
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return true; }

    // Search in the current order from the first record; the cursor stays when not found.
    bool Locate(const std::string& fieldNames, const std::vector<TVariant>& values,
                TLocateOptions options = 0);

    // Bookmarks.
    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark& bookmark); // EDBEngineError 8705 when the record is gone
    void FreeBookmark(TBookmark& bookmark) { bookmark = {}; }
    bool BookmarkValid(const TBookmark& bookmark);

    // Bound controls.
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Events.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord;

    // Engine side: reads the record a delete left to be read, if it is not read yet.
    void ReadUnread() const {
        if (unread_)
            readPosition();
    }
    // Engine side: called by TField when a value is assigned.
    void FieldChanged(TField& field);
    void CheckCanAssign(const TField& field) const;
    // Data sources register here.
    void AttachSource(TDataSource* ds);
    void DetachSource(TDataSource* ds);

protected:
    // Implemented by tables and queries. Fetch* load the record into the fields and
    // return false (fields untouched) when there is none.
    virtual void doOpen() = 0; // builds the fields
    virtual void doClose() = 0;
    virtual bool fetchFirst() = 0;
    virtual bool fetchLast() = 0;
    virtual bool fetchNext() = 0;
    virtual bool fetchPrior() = 0;
    virtual bool fetchRecNo(int recNo) = 0;
    virtual bool fetchCurrent() = 0; // re-read the current record; false when it is gone
    // Whether the fields are known to hold the current record as it is stored now
    // (nothing can have changed it since they were read), so an edit need not read it again.
    virtual bool currentIsFresh() { return false; }
    virtual void doInsertRecord() = 0;
    virtual void doUpdateRecord() = 0;
    virtual void doDeleteRecord() = 0;
    virtual TBookmark doGetBookmark() = 0;
    virtual bool doGotoBookmark(const TBookmark& b) = 0;
    virtual bool doLocate(const std::vector<int>& fields, const std::vector<TVariant>& values,
                          TLocateOptions options) = 0;
    virtual void doNewRecord() {} // defaults before OnNewRecord (master values)

    // Helpers for subclasses.
    void buildFields(const std::vector<TFieldDef>& defs);
    void clearFields();
    void notify(TDataEvent event, TField* field = nullptr);
    void setState(TDataSetState s);
    // Re-reads the first record after a change of order or range.
    void resync();
    bool hasRecord() const {
        ReadUnread();
        return hasRecord_;
    }
    // After a fetch that found a record (or for none): the fields hold what is current.
    void setHasRecord(bool v) {
        unread_ = false;
        hasRecord_ = v;
    }
    void checkActive() const;
    void fire(const TDataSetNotifyEvent& e) {
        if (e)
            e(*this);
    }

    std::vector<std::unique_ptr<TField>> fields_;

private:
    void afterMove(bool found, bool forward);
    bool step(bool forward);
    void scrollOne(bool forward);
    void scrollToEnd(bool last);
    void saveRecord();
    void restoreRecord();
    void readPosition() const;

    TDataSetState state_ = dsInactive;
    bool eof_ = true;
    bool bof_ = true;
    bool hasRecord_ = false;
    // After a delete the record that takes its place (the next one, else the one before)
    // is read when something asks for it: a value, the position, a move from it. Until
    // then the fields hold the deleted record, whose key the cursor steps from. A search
    // that finds a record leaves nothing to read; one that finds none leaves it to be read.
    bool unread_ = false;
    bool modified_ = false;
    int disableCount_ = 0;
    bool pendingChange_ = false;
    std::vector<TField::Value> saved_; // the record before an edit or insert
    bool savedHadRecord_ = false;
    TBookmark insertFrom_;
    std::vector<TDataSource*> sources_;
    friend class TTable;
    friend class TField;
};

// Binds controls (and detail tables) to a data set: they subscribe and are told of
// scrolls, state and data changes.
class TDataSource {
public:
    using Listener = std::function<void(TDataEvent, TField*)>;

    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    TDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }
    // Puts the data set into edit mode when it is browsing (for controls about to change a field).
    void Edit();

    // Subscriptions; the id is for Unsubscribe. A link (a detail table) is told even
    // while the data set's controls are disabled.
    int Subscribe(Listener listener, bool link = false);
    void Unsubscribe(int id);

    std::function<void(TDataSource&)> OnStateChange;
    std::function<void(TDataSource&, TField*)> OnDataChange;

    // Engine side.
    void Dispatch(TDataEvent event, TField* field, bool linksOnly);
    void DataSetGone() { dataSet_ = nullptr; }

private:
    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    int nextId_ = 1;
    struct Sub {
        int id;
        bool link;
        Listener fn;
    };
    std::vector<Sub> listeners_;
};

} // namespace ecr
