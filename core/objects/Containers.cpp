/*
 * Implements cursor-based lists and a stack that hold raw object pointers and free them while they
 * own them. Additions pass the item class check first, and searches go through the comparison
 * function, whose results 0, 1 and 2 mean equal, less and greater. The lists share one std::list
 * and a cursor, with the end position standing for no current item; the stack delegates to an
 * inner unordered list. The stored form starts with the item class and comparison names, which
 * reading resolves before it loads the items.
 */
#include "core/objects/Containers.h"

namespace ecr {

// ---- TContainer

TContainer::TContainer(TClassRef itemClass, TCompareFunc compare)
    : itemClass_(itemClass ? itemClass : ClassOf<TObject>()), compare_(compare ? compare : &CompareEqual) {}

void TContainer::CheckItem(const TObject* obj) const {
    if (!itemClass_->IsInstance(obj))
        throw EInvalidObjectType("Invalid object type in TContainer");
}

void TContainer::WriteCommon(TObjectWriter& w) const {
    const std::string& compareName = GetCompareFuncName(compare_);
    w.WriteString(itemClass_->Name());
    w.WriteString(compareName);
}

void TContainer::ReadCommon(TObjectReader& r) {
    std::string className = r.ReadString();
    std::string compareName = r.ReadString();
    // Both names are resolved before Clear, so a lookup that throws leaves the container as it
    // was. Clear still runs under the old ownership flag; items read afterwards belong to the
    // container.
    TClassRef cls = GetStreamableClass(className);
    TCompareFunc compare = GetCompareFunc(compareName);
    Clear();
    itemClass_ = cls;
    compare_ = compare;
    owns_ = true;
}

// ---- TNodeContainer

TNodeContainer::~TNodeContainer() {
    TNodeContainer::Clear();
}

void TNodeContainer::ForEach(const std::function<void(TObject*)>& proc) const {
    for (TObject* item : items_)
        proc(item);
}

void TNodeContainer::Clear() {
    // The items are moved out first, so the container is already empty if an item's destructor
    // looks at it, and the cursor does not point at a freed node.
    Items items;
    items.swap(items_);
    cursor_ = items_.end();
    for (TObject* item : items)
        FreeItem(item);
}

TObject* TNodeContainer::Current() const {
    if (!HasCurrent())
        throw EContainerIsEmpty("TContainer is empty");
    return *cursor_;
}

void TNodeContainer::ReplaceCurrent(TObject* obj) {
    CheckItem(obj);
    if (!HasCurrent())
        throw EContainerIsEmpty("TContainer is empty");
    TObject* old = *cursor_;
    *cursor_ = obj;
    if (old != obj)
        FreeItem(old);
}

TObject* TNodeContainer::GoTo(int n) {
    int count = Count();
    if (n < 1 || n > count)
        throw EInvalidIndex("Invalid index in TContainer");
    // Walks from the nearer end: of 10 items, item 3 is two steps from the first and item 8 two
    // steps back from the last. The range check has already refused an empty list.
    if (n < count / 2) {
        cursor_ = items_.begin();
        std::advance(cursor_, n - 1);
    } else {
        cursor_ = std::prev(items_.end());
        std::advance(cursor_, -(count - n));
    }
    return *cursor_;
}

bool TNodeContainer::Remove(const TObject& key, int occurrence) {
    if (!Find(key, occurrence))
        return false;
    DeleteCurrent();
    return true;
}

TObject* TNodeContainer::Detach() {
    if (!HasCurrent())
        throw EContainerIsEmpty("TContainer is empty");
    TObject* item = *cursor_;
    // The cursor moves to the following item, or to the new last one if the tail was removed.
    auto next = items_.erase(cursor_);
    if (items_.empty())
        cursor_ = items_.end();
    else if (next == items_.end())
        cursor_ = std::prev(items_.end());
    else
        cursor_ = next;
    return item;
}

void TNodeContainer::DeleteCurrent() {
    FreeItem(Detach());
}

bool TNodeContainer::First() {
    if (items_.empty())
        return false;
    cursor_ = items_.begin();
    return true;
}

bool TNodeContainer::Last() {
    if (items_.empty())
        return false;
    cursor_ = std::prev(items_.end());
    return true;
}

bool TNodeContainer::Next() {
    if (!HasCurrent() || std::next(cursor_) == items_.end())
        return false;
    ++cursor_;
    return true;
}

bool TNodeContainer::Prior() {
    if (!HasCurrent() || cursor_ == items_.begin())
        return false;
    --cursor_;
    return true;
}

// ---- TOrderedList

void TOrderedList::Add(TObject* obj) {
    CheckItem(obj);
    auto pos = items_.begin();
    // Skips only smaller items, so adding 3 to 1, 3, 5 stops at the existing 3 and goes in front
    // of it.
    while (pos != items_.end() && Compare(*obj, **pos) == 2)
        ++pos;
    cursor_ = items_.insert(pos, obj);
}

bool TOrderedList::Find(const TObject& key, int occurrence) {
    CheckItem(&key);
    if (occurrence < 1)
        throw EInvalidOccurrenceSought("Invalid occurrence sought in TContainer");
    int seen = 0;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        int c = Compare(key, **it);
        if (c == 2)
            continue;
        // Counts items that are not less than the key. In 1, 3, 3, 5 the second 3 is hit at seen
        // == 2; asking for a third lands on 5, which is not equal, so the search fails and the
        // cursor stays put.
        if (++seen == occurrence) {
            if (c != 0)
                return false;
            cursor_ = it;
            return true;
        }
    }
    return false;
}

// ---- TUnorderedList

void TUnorderedList::Add(TObject* obj) {
    CheckItem(obj);
    // Without a cursor the item is appended. With the cursor on A in A, B, adding X gives A, X, B.
    auto pos = HasCurrent() ? std::next(cursor_) : items_.end();
    cursor_ = items_.insert(pos, obj);
}

void TUnorderedList::AddLast(TObject* obj) {
    CheckItem(obj);
    cursor_ = items_.insert(items_.end(), obj);
}

bool TUnorderedList::Find(const TObject& key, int occurrence) {
    CheckItem(&key);
    if (occurrence < 1)
        throw EInvalidOccurrenceSought("Invalid occurrence sought in TContainer");
    int seen = 0;
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (Compare(key, **it) == 0 && ++seen == occurrence) {
            cursor_ = it;
            return true;
        }
    return false;
}

// ---- TCircularList

bool TCircularList::Next() {
    if (items_.empty())
        return false;
    // Without a cursor, stepping forward starts at the first item, as it does after the last one.
    if (!HasCurrent() || std::next(cursor_) == items_.end())
        cursor_ = items_.begin();
    else
        ++cursor_;
    return true;
}

bool TCircularList::Prior() {
    if (items_.empty())
        return false;
    if (!HasCurrent() || cursor_ == items_.begin())
        cursor_ = std::prev(items_.end());
    else
        --cursor_;
    return true;
}

// ---- TStack

TStack::TStack(TClassRef itemClass, TCompareFunc compare)
    : TContainer(itemClass, compare), list_(std::make_unique<TUnorderedList>(itemClass_, compare_)) {}

TStack::~TStack() = default;

void TStack::SetOwnsObjects(bool owns) {
    TContainer::SetOwnsObjects(owns);
    // The inner list does the freeing, so it needs the same flag as the stack.
    list_->SetOwnsObjects(owns);
}

TObject* TStack::Top() const {
    if (list_->IsEmpty())
        throw EContainerIsEmpty("TContainer is empty");
    // The top is the last item; finding it moves the inner list's cursor, even though this method
    // is const.
    list_->Last();
    return list_->Current();
}

TObject* TStack::Pop() {
    if (!list_->Last())
        throw EContainerIsEmpty("TContainer is empty");
    return list_->Detach();
}

void TStack::SetList(std::unique_ptr<TUnorderedList> list) {
    list_ = list ? std::move(list) : std::make_unique<TUnorderedList>(itemClass_, compare_);
}

// ---- stored forms

namespace {

template <class L> void WriteList(const L& list, TObjectWriter& w) {
    list.WriteCommon(w);
    w.WriteInteger(list.Count());
    list.ForEach([&](TObject* item) { TObjectStream::WriteNestedObject(w, item); });
}

template <class L> void ReadList(L& list, TObjectReader& r) {
    list.ReadCommon(r);
    int count = r.ReadInteger();
    for (int i = 0; i < count; ++i) {
        // The unique_ptr frees the item if Add throws; release follows only once the list holds
        // it. For unordered lists each Add lands after the item just added, which keeps the stored
        // order.
        std::unique_ptr<TObject> item = TObjectStream::ReadNestedObject(r);
        list.Add(item.get()); // the class's own Add; a nil item is refused
        item.release();
    }
}

void WriteStack(const TStack& s, TObjectWriter& w) {
    s.WriteCommon(w);
    TObjectStream::WriteNestedObject(w, &s.List());
}

void ReadStack(TStack& s, TObjectReader& r) {
    s.ReadCommon(r);
    auto list = TObjectStream::ReadNestedObjectAs<TUnorderedList>(r);
    if (!list)
        throw EReadError("Invalid stream format");
    // SetList replaces the inner list together with its flag, so ownership is set on both again.
    s.SetList(std::move(list));
    s.SetOwnsObjects(true);
}

} // namespace

void RegisterListClasses() {
    RegisterStreamable<TContainer>({}, {});
    RegisterStreamable<TNodeContainer, TContainer>({}, {});
    RegisterStreamable<TOrderedList, TNodeContainer>({&ReadList<TOrderedList>}, {&WriteList<TOrderedList>});
    RegisterStreamable<TUnorderedList, TOrderedList>({&ReadList<TUnorderedList>},
                                                     {&WriteList<TUnorderedList>});
    RegisterStreamable<TCircularList, TUnorderedList>({&ReadList<TCircularList>},
                                                      {&WriteList<TCircularList>});
    RegisterStreamable<TStack, TContainer>({&ReadStack}, {&WriteStack});
}

} // namespace ecr
