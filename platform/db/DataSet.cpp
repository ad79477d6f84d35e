/*
 * Implements the record cursor and edit cycle of a data set on top of fetch and store operations
 * supplied by derived classes, and passes changes on to attached data sources. Moves first settle
 * a pending edit through CheckBrowseMode, then fetch, set the end flags and notify. Edit and
 * Append save the current field values so that Cancel can put them back; Post writes and returns
 * to browsing. Delete does not fetch the next record but marks the position unread, and methods
 * that need the record read it then. A data source forwards each event to its listeners and its
 * own two handlers.
 */
#include "platform/db/DataSet.h"

#include "platform/base/Ansi.h"

#include <algorithm>
#include <unordered_map>

namespace ecr {

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    for (TDataSource* ds : sources_)
        ds->DataSetGone();
}

void TDataSet::checkActive() const {
    if (state_ == dsInactive)
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

// Counts from 0, unlike the field numbers given out in buildFields, which start at 1.
TField& TDataSet::Fields(int i) const {
    if (i < 0 || i >= FieldCount())
        throw EDatabaseError("List index out of bounds (" + std::to_string(i) + ")");
    return *fields_[i];
}

TField* TDataSet::FindField(const std::string& name) const {
    // Decoders ask for the same names record after record: where a name was found
    // last is tried first (checked against the field there, so any data set may
    // share the memo), and a lookup is one comparison instead of one a field.
    thread_local std::unordered_map<std::string, size_t> foundAt;
    auto known = foundAt.find(name);
    // The remembered position may come from a data set with more fields or other names, so both
    // the range and the name are checked.
    if (known != foundAt.end() && known->second < fields_.size() &&
        (fields_[known->second]->FieldName() == name || SameText(fields_[known->second]->FieldName(), name)))
        return fields_[known->second].get();
    for (size_t i = 0; i < fields_.size(); ++i)
        if (SameText(fields_[i]->FieldName(), name)) {
            // A stale position is corrected in place. The memo stops growing at 4096 names; later
            // ones are found by the scan each time.
            if (known != foundAt.end())
                known->second = i;
            else if (foundAt.size() < 4096)
                foundAt.emplace(name, i);
            return fields_[i].get();
        }
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError("Field '" + name + "' not found");
    return *f;
}

std::vector<std::string> TDataSet::FieldNames() const {
    std::vector<std::string> out;
    for (const auto& f : fields_)
        out.push_back(f->FieldName());
    return out;
}

void TDataSet::buildFields(const std::vector<TFieldDef>& defs) {
    fields_.clear();
    int no = 1;
    for (const auto& d : defs)
        fields_.push_back(std::make_unique<TField>(this, d, no++));
}

void TDataSet::clearFields() {
    for (auto& f : fields_)
        f->LoadRaw({});
}

// Setting the state it already has sends nothing, so listeners hear of real changes only.
void TDataSet::setState(TDataSetState s) {
    if (s == state_)
        return;
    state_ = s;
    notify(deUpdateState);
}

void TDataSet::notify(TDataEvent event, TField* field) {
    // While controls are disabled, link listeners still get each event; the others get one
    // deDataSetChange when controls are enabled again.
    bool disabled = disableCount_ > 0;
    if (disabled)
        pendingChange_ = true;
    // A copy is walked, because a listener may attach or detach a source and so change the list.
    auto sources = sources_;
    for (TDataSource* ds : sources)
        ds->Dispatch(event, field, disabled);
}

// Calls nest: after two disables only the second enable sends the change, and only if something
// happened in between. Surplus calls do nothing.
void TDataSet::EnableControls() {
    if (disableCount_ > 0 && --disableCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        notify(deDataSetChange);
    }
}

void TDataSet::AttachSource(TDataSource* ds) {
    if (std::find(sources_.begin(), sources_.end(), ds) == sources_.end())
        sources_.push_back(ds);
}

void TDataSet::DetachSource(TDataSource* ds) {
    std::erase(sources_, ds);
}

void TDataSet::Open() {
    if (Active())
        return;
    fire(BeforeOpen);
    unread_ = false;
    doOpen();
    // With no record yet, both ends are true; if the first fetch finds nothing, they stay that way
    // and the set is empty.
    eof_ = bof_ = true;
    hasRecord_ = false;
    modified_ = false;
    // Assigned directly, so that no listener is told before the first record is there.
    state_ = dsBrowse;
    try {
        afterMove(fetchFirst(), true);
        // afterMove cleared both flags for the found record, but the cursor stands at the
        // beginning.
        bof_ = true;
    } catch (...) {
        // A failed first fetch undoes the opening completely, so the caller can simply try again.
        doClose();
        fields_.clear();
        state_ = dsInactive;
        throw;
    }
    fire(AfterOpen);
    notify(deUpdateState);
    notify(deDataSetChange);
    fire(AfterScroll);
}

// A pending edit is not posted here; its values go with the fields.
void TDataSet::Close() {
    if (!Active())
        return;
    fire(BeforeClose);
    doClose();
    unread_ = false;
    fields_.clear();
    hasRecord_ = false;
    eof_ = bof_ = true;
    modified_ = false;
    setState(dsInactive);
    fire(AfterClose);
    notify(deDataSetChange);
}

// Sets the flags after a fetch; `found` false leaves the record as it was unless there is none.
void TDataSet::afterMove(bool found, bool forward) {
    if (found) {
        hasRecord_ = true;
        eof_ = bof_ = false;
        return;
    }
    if (!hasRecord_)
        clearFields();
    (forward ? eof_ : bof_) = true;
}

// Starts over at the first record without scroll events; listeners see it as a change of the whole
// data.
void TDataSet::resync() {
    unread_ = false;
    bool found = fetchFirst();
    if (!found) {
        hasRecord_ = false;
        clearFields();
        eof_ = bof_ = true;
    } else {
        hasRecord_ = true;
        eof_ = false;
        bof_ = true;
    }
    notify(deDataSetChange);
}

// To the first or last record: that end's flag is set; with no record, both.
void TDataSet::scrollToEnd(bool last) {
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    unread_ = false;
    bool found = last ? fetchLast() : fetchFirst();
    // Cleared first, so that afterMove also empties the fields of a set that turned out to have no
    // records.
    if (!found)
        hasRecord_ = false;
    afterMove(found, !last);
    (last ? eof_ : bof_) = true;
    notify(deDataSetScroll);
    fire(AfterScroll);
}

void TDataSet::First() {
    scrollToEnd(false);
}

void TDataSet::Last() {
    scrollToEnd(true);
}

// One record on: leaving the far end clears it; finding none sets the near one.
bool TDataSet::step(bool forward) {
    // The two flags swap roles with the direction, so one body serves both ways.
    bool& ahead = forward ? eof_ : bof_;
    bool& behind = forward ? bof_ : eof_;
    if (hasRecord_ && (forward ? fetchNext() : fetchPrior())) {
        behind = false;
        return true;
    }
    // The record stays current when there is none beyond it; only the flag changes. Next on the
    // last record therefore still shows that record, with eof_ set.
    ahead = true;
    return false;
}

void TDataSet::scrollOne(bool forward) {
    checkActive();
    CheckBrowseMode();
    // After a Delete the flags are only right once the pending position has been read.
    ReadUnread();
    // Already at that end: no scroll events are fired.
    if (forward ? eof_ : bof_)
        return;
    fire(BeforeScroll);
    if (step(forward))
        notify(deDataSetScroll);
    fire(AfterScroll);
}

void TDataSet::Next() {
    scrollOne(true);
}

void TDataSet::Prior() {
    scrollOne(false);
}

// Stops early at either end and returns the steps really made. From record 3 of 5, MoveBy(4) makes
// two steps, the third finds nothing and sets eof_, and the result is 2; backward moves count
// negative.
int TDataSet::MoveBy(int distance) {
    checkActive();
    CheckBrowseMode();
    ReadUnread();
    int moved = 0;
    fire(BeforeScroll);
    for (; distance > 0 && !eof_ && step(true); --distance)
        ++moved;
    for (; distance < 0 && !bof_ && step(false); ++distance)
        --moved;
    // One notification for the whole distance, not one for each record passed.
    if (moved)
        notify(deDataSetScroll);
    fire(AfterScroll);
    return moved;
}

bool TDataSet::IsEmpty() {
    checkActive();
    // The record being inserted counts, even if nothing is stored yet.
    if (state_ == dsInsert)
        return false;
    ReadUnread();
    return !hasRecord_;
}

void TDataSet::SetRecNo(int recNo) {
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    // A number that cannot be fetched leaves the flags alone; AfterScroll fires all the same.
    if (fetchRecNo(recNo)) {
        unread_ = false;
        hasRecord_ = true;
        eof_ = bof_ = false;
        notify(deDataSetScroll);
    }
    fire(AfterScroll);
}

void TDataSet::Refresh() {
    checkActive();
    CheckBrowseMode();
    ReadUnread();
    // Tries to stay where it is; if the record is gone it takes the one after, then the one
    // before, and finally the first.
    bool found = hasRecord_ && (fetchCurrent() || fetchNext() || fetchPrior());
    if (!found)
        found = fetchFirst();
    hasRecord_ = found;
    if (!found) {
        clearFields();
        eof_ = bof_ = true;
    } else {
        eof_ = bof_ = false;
    }
    notify(deDataSetChange);
}

// The pending position is read first, otherwise the values of a deleted record would be saved and
// later restored.
void TDataSet::saveRecord() {
    ReadUnread();
    saved_.clear();
    for (const auto& f : fields_)
        saved_.push_back(f->RawValue());
    savedHadRecord_ = hasRecord_;
}

void TDataSet::restoreRecord() {
    for (size_t i = 0; i < fields_.size() && i < saved_.size(); ++i)
        fields_[i]->LoadRaw(saved_[i]);
}

// Settles whatever is pending before a move. An insert is always posted, even untouched, while a
// search key being entered is dropped. Post may throw, and the move that asked for this then does
// not happen.
void TDataSet::CheckBrowseMode() {
    checkActive();
    if (state_ == dsEdit) {
        // A record put into edit mode and left unchanged is not written again.
        notify(deUpdateRecord);
        // Read only after the notification, since listeners may write their values into fields in
        // response and thereby set the flag.
        if (modified_)
            Post();
        else
            Cancel();
    } else if (state_ == dsInsert) {
        Post();
    } else if (state_ == dsSetKey) {
        Cancel();
    }
}

void TDataSet::Append() {
    checkActive();
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
    fire(BeforeInsert);
    saveRecord();
    clearFields();
    // Set without a notification, so that doNewRecord can fill in values before listeners learn of
    // the new state.
    state_ = dsInsert;
    doNewRecord();
    // Values set by doNewRecord do not count as changes, while those assigned in OnNewRecord do.
    modified_ = false;
    notify(deUpdateState);
    fire(OnNewRecord);
    notify(deRecordChange);
    fire(AfterInsert);
}

// New records have no position of their own here, so inserting is the same as appending.
void TDataSet::Insert() {
    Append();
}

void TDataSet::Edit() {
    checkActive();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
    ReadUnread();
    // There is nothing to edit in an empty set, so a new record is begun instead.
    if (!hasRecord_) {
        Append();
        return;
    }
    fire(BeforeEdit);
    // Unless the derived class knows its copy to be fresh, the record is read again, so that
    // editing starts from the stored values. A record deleted meanwhile ends in an error.
    if (!currentIsFresh() && !fetchCurrent())
        throw EDBEngineError(dbierr::RecordDeleted, "Record/Key deleted.");
    saveRecord();
    modified_ = false;
    setState(dsEdit);
    notify(deRecordChange);
    fire(AfterEdit);
}

// An exception from the handlers, the checks or the store leaves the state and the field values as
// they are, so the user can correct the record and post again.
void TDataSet::Post() {
    checkActive();
    if (state_ == dsSetKey) {
        Cancel();
        return;
    }
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    notify(deUpdateRecord);
    fire(BeforePost);
    // Checked after BeforePost, which may still supply missing values. Auto-increment fields may
    // be empty.
    for (const auto& f : fields_)
        if (f->Required() && f->IsNull() && f->DataType() != ftAutoInc)
            throw EDatabaseError("Field '" + f->FieldName() + "' must have a value");
    if (state_ == dsInsert)
        doInsertRecord();
    else
        doUpdateRecord();
    hasRecord_ = true;
    eof_ = bof_ = false;
    modified_ = false;
    setState(dsBrowse);
    fire(AfterPost);
    notify(deDataSetChange);
}

void TDataSet::Cancel() {
    checkActive();
    if (state_ == dsBrowse)
        return;
    TDataSetState was = state_;
    if (was != dsSetKey)
        fire(BeforeCancel);
    restoreRecord();
    // restoreRecord brings back the values only; whether there was a record behind them must be
    // restored too.
    if (was == dsInsert)
        hasRecord_ = savedHadRecord_;
    modified_ = false;
    setState(dsBrowse);
    notify(deRecordChange);
    if (was != dsSetKey)
        fire(AfterCancel);
}

void TDataSet::Delete() {
    checkActive();
    // A record not yet stored, or a search key, has nothing to delete; giving it up is enough.
    if (state_ == dsInsert || state_ == dsSetKey) {
        Cancel();
        return;
    }
    if (state_ == dsEdit)
        Cancel(); // deleting drops the pending edit
    ReadUnread();
    if (!hasRecord_)
        throw EDatabaseError("Cannot perform this operation on an empty dataset");
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
    fire(BeforeDelete);
    doDeleteRecord();
    // Deleting many records in a row thus costs no fetch that nobody looks at. Until the read, the
    // fields still hold the deleted record's values.
    unread_ = true; // the record after it is read when asked for
    fire(AfterDelete);
    notify(deDataSetChange);
    fire(AfterScroll);
}

void TDataSet::FieldChanged(TField& field) {
    if (state_ == dsEdit || state_ == dsInsert)
        modified_ = true;
    notify(deFieldChange, &field);
}

void TDataSet::CheckCanAssign(const TField& field) const {
    if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey)
        throw EDatabaseError("Dataset not in edit or insert mode");
    // While a search key is entered, read-only fields may be filled, as nothing is stored from
    // them.
    if (field.ReadOnly() && state_ != dsSetKey)
        throw EDatabaseError("Field '" + field.FieldName() + "' cannot be modified");
}

bool TDataSet::Locate(const std::string& fieldNames, const std::vector<TVariant>& values,
                      TLocateOptions options) {
    checkActive();
    CheckBrowseMode();
    std::vector<int> idx;
    std::string cur;
    // Turns a name into a field index; an unknown name raises an error before any scroll event.
    auto addName = [&](const std::string& n) { idx.push_back(FieldByName(n).Index()); };
    for (char c : fieldNames) {
        if (c == ';') {
            addName(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last name has no semicolon after it: for "A;B" the loop adds A and this line adds B.
    addName(cur);
    if (values.size() != idx.size())
        throw EDatabaseError("Locate needs one value for each field");
    fire(BeforeScroll);
    bool found = doLocate(idx, values, options);
    // When nothing matches, the flags stay and no scroll is notified.
    if (found) {
        unread_ = false;
        hasRecord_ = true;
        eof_ = bof_ = false;
        notify(deDataSetScroll);
    }
    fire(AfterScroll);
    return found;
}

TBookmark TDataSet::GetBookmark() {
    checkActive();
    ReadUnread();
    if (!hasRecord_ || state_ == dsInsert)
        return {};
    return doGetBookmark();
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    checkActive();
    CheckBrowseMode();
    if (!bookmark.valid)
        throw EDatabaseError("Invalid bookmark");
    fire(BeforeScroll);
    // The error leaves the flags untouched, and AfterScroll is not fired.
    if (!doGotoBookmark(bookmark))
        throw EDBEngineError(dbierr::RecordDeleted, "Record/Key deleted.");
    unread_ = false;
    hasRecord_ = true;
    eof_ = bof_ = false;
    notify(deDataSetScroll);
    fire(AfterScroll);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
    if (!bookmark.valid || !Active())
        return false;
    ReadUnread();
    // The test goes to the bookmark and back again, without events, because only an actual jump
    // shows whether the record still exists.
    auto keep = doGetBookmark();
    bool ok = doGotoBookmark(bookmark);
    if (hasRecord_ && keep.valid)
        doGotoBookmark(keep);
    return ok;
}

// The record after the deleted one, else the one before; none leaves the fields empty.
void TDataSet::readPosition() const {
    // Reading late is not a visible change to callers, so const methods may trigger it.
    auto& self = const_cast<TDataSet&>(*this);
    self.unread_ = false;
    bool found;
    try {
        found = self.fetchNext() || self.fetchPrior();
    } catch (...) {
        // The read stays pending after a failure, and the next request tries it again.
        self.unread_ = true;
        throw;
    }
    self.hasRecord_ = found;
    if (!found)
        self.clearFields();
    // With a neighbour found the cursor is at neither end; with none the set is empty and both
    // flags are true.
    self.eof_ = self.bof_ = !found;
}

// --- TDataSource ---

TDataSource::~TDataSource() {
    if (dataSet_)
        dataSet_->DetachSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->DetachSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AttachSource(this);
    // Listeners must show the new data set at once, or nothing when it is null.
    Dispatch(deDataSetChange, nullptr, false);
}

void TDataSource::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // Dispatch returns at once while the source is disabled, so only switching on reaches the
    // listeners.
    Dispatch(deDataSetChange, nullptr, false);
}

void TDataSource::Edit() {
    if (dataSet_ && dataSet_->State() == dsBrowse)
        dataSet_->Edit();
}

int TDataSource::Subscribe(Listener listener, bool link) {
    // Numbers are not reused when a listener leaves, so an old one cannot remove somebody else's
    // subscription.
    int id = nextId_++;
    listeners_.push_back({id, link, std::move(listener)});
    return id;
}

void TDataSource::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Sub& s) { return s.id == id; });
}

// With `linksOnly` set, link listeners are called even if the source is disabled, and nobody else
// is. Otherwise a disabled source passes nothing on, and an enabled one calls all listeners and
// then its own handler.
void TDataSource::Dispatch(TDataEvent event, TField* field, bool linksOnly) {
    if (!enabled_ && !linksOnly)
        return;
    // A listener may subscribe or unsubscribe during its call, so the loop runs over a copy.
    auto subs = listeners_;
    for (const auto& s : subs) {
        if (linksOnly && !s.link)
            continue;
        if (!s.link && !enabled_)
            continue;
        s.fn(event, field);
    }
    if (linksOnly || !enabled_)
        return;
    if (event == deUpdateState) {
        if (OnStateChange)
            OnStateChange(*this);
    } else if (event != deUpdateRecord && OnDataChange) {
        // The field is passed on only for a change of that one field; null tells the handler that
        // the whole record may differ. deUpdateRecord asks for pending input and reports no
        // change, so it raises no event here.
        OnDataChange(*this, event == deFieldChange ? field : nullptr);
    }
}

} // namespace ecr
