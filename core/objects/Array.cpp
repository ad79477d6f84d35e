/*
 * Keeps object pointers in a vector addressed from 1, with a flag telling whether they stand in
 * the order Compare defines. Add, Put and Detach recheck just the neighbours of the touched
 * position; Sort sets the flag, and Search refuses to run without it unless the array is empty.
 * Items removed by Clear, Delete or Put go to FreeItem, while Detach hands them to the caller.
 * ReadFrom rebuilds the items through Add, in the field order WriteTo uses.
 */
#include "core/objects/Array.h"

#include <algorithm>

namespace ecr {

namespace {
[[noreturn]] void BadCapacity() {
    throw EInvalidArrayCapacity("Invalid array capacity in TArray");
}
// Storage reserved up front at most; a large stored capacity stays a limit.
constexpr int kReserveLimit = 1024;
} // namespace

TArray::TArray(TClassRef itemClass, TCompareFunc compare, int capacity, int delta)
    : TContainer(itemClass, compare), capacity_(capacity), delta_(delta) {
    if (capacity <= 0)
        BadCapacity();
    // A capacity of 5000 reserves 1024 slots while capacity_ stays 5000; the vector grows beyond
    // that by itself.
    items_.reserve(size_t(std::min(capacity, kReserveLimit)));
}

TArray::~TArray() {
    TArray::Clear();
}

void TArray::ForEach(const std::function<void(TObject*)>& proc) const {
    for (TObject* item : items_)
        proc(item);
}

void TArray::Clear() {
    // The list is emptied before the first FreeItem, so code that runs while an item is freed sees
    // an empty, sorted array.
    std::vector<TObject*> items;
    items.swap(items_);
    sorted_ = true;
    for (TObject* item : items)
        FreeItem(item);
}

void TArray::CheckIndex(int index) const {
    if (index < 1 || index > Count())
        throw EInvalidIndex("Invalid index in TContainer");
}

TObject* TArray::GetItem(int index) const {
    CheckIndex(index);
    return items_[size_t(index - 1)];
}

// Rechecks the order around position p. Compare gives 1 for less and 2 for greater, so 2 alone
// breaks the ascending order and equal neighbours are fine. A cleared flag stays cleared, since a
// good fit at p says nothing about the other pairs.
void TArray::UpdateSorted(int p) {
    int n = Count();
    if (n <= 1 || !sorted_)
        return;
    auto item = [&](int i) -> const TObject& { return *items_[size_t(i - 1)]; };
    if (p == n)
        sorted_ = Compare(item(p - 1), item(p)) != 2;
    else if (p == 1)
        sorted_ = Compare(item(1), item(2)) != 2;
    else
        sorted_ = Compare(item(p - 1), item(p)) != 2 && Compare(item(p), item(p + 1)) != 2;
}

void TArray::Put(int index, TObject* obj) {
    CheckItem(obj);
    CheckIndex(index);
    TObject*& slot = items_[size_t(index - 1)];
    TObject* old = slot;
    const bool wasSorted = sorted_;
    slot = obj;
    try {
        UpdateSorted(index); // a comparison that does not fit the items throws
    } catch (...) {
        slot = old;
        sorted_ = wasSorted;
        throw; // the item stays with the caller
    }
    // Putting the same object back rechecks its order; it must not go to FreeItem, as the slot
    // still holds it.
    if (old != obj)
        FreeItem(old);
}

void TArray::Add(TObject* obj) {
    CheckItem(obj);
    int n = Count();
    if (n >= kMaxItems)
        throw EContainerIsFull("TContainer is full");
    if (n >= capacity_) {
        if (delta_ <= 0)
            throw EContainerIsFull("TContainer is full");
        // With capacity 16 and delta 16, the 17th item raises the limit to 32. The sum is taken in
        // long long so that a large delta cannot overflow int before the cap applies.
        capacity_ = int(std::min<long long>((long long)capacity_ + delta_, kMaxItems));
    }
    items_.push_back(obj);
    const bool wasSorted = sorted_;
    try {
        UpdateSorted(n + 1); // a comparison that does not fit the items throws
    } catch (...) {
        items_.pop_back();
        sorted_ = wasSorted;
        throw; // the item stays with the caller
    }
}

TObject* TArray::Detach(int index) {
    CheckIndex(index);
    TObject* item = items_[size_t(index - 1)];
    items_[size_t(index - 1)] = items_.back();
    items_.pop_back();
    if (Count() < 2)
        sorted_ = true;
    else if (index <= Count()) {
        try {
            // Detaching index 2 from 10, 20, 30, 40 leaves 10, 40, 30, which clears the flag;
            // detaching index 3 leaves 10, 20, 40, still sorted. Taking the last item moves
            // nothing and needs no check.
            UpdateSorted(index);
        } catch (...) {
            sorted_ = false; // the order cannot be told; the item still goes to the caller
        }
    }
    return item;
}

void TArray::Delete(int index) {
    FreeItem(Detach(index));
}

int TArray::IndexOf(const TObject& key) const {
    CheckItem(&key);
    for (size_t i = 0; i < items_.size(); ++i)
        if (Compare(*items_[i], key) == 0)
            return int(i + 1);
    return 0;
}

int TArray::Search(const TObject& key) const {
    CheckItem(&key);
    if (!sorted_ && !items_.empty())
        throw EArrayNotSorted("TArray is not sorted");
    int lo = 1, hi = Count();
    while (lo <= hi) {
        // Add keeps Count at or below kMaxItems, so lo + hi stays under 2^30 and fits an int.
        int mid = (lo + hi) / 2;
        switch (Compare(key, *items_[size_t(mid - 1)])) {
        case 1:
            hi = mid - 1;
            break;
        case 2:
            lo = mid + 1;
            break;
        default:
            return mid;
        }
    }
    return 0;
}

// A Shell sort with bubble passes: each gap repeats until no pair that far apart is out of order,
// so 5 items use gaps 2 and 1. The final gap of 1 is what guarantees ordered neighbours. Equal
// items may change their relative order.
void TArray::Sort() {
    int n = Count();
    int gap = n;
    while (gap > 1) {
        gap /= 2;
        bool exchanged;
        do {
            exchanged = false;
            for (int i = 1; i <= n - gap; ++i)
                if (Compare(*items_[size_t(i - 1)], *items_[size_t(i + gap - 1)]) == 2) {
                    std::swap(items_[size_t(i - 1)], items_[size_t(i + gap - 1)]);
                    exchanged = true;
                }
        } while (exchanged);
    }
    sorted_ = true;
}

void TArray::Exchange(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    std::swap(items_[size_t(i - 1)], items_[size_t(j - 1)]);
}

void TArray::SetCapacity(int capacity) {
    if (capacity <= 0)
        BadCapacity();
    if (capacity == capacity_)
        return;
    if (capacity < Count())
        throw ENewArraySizeTooSmall("TArray new size is too small");
    capacity_ = capacity;
    if (capacity < int(items_.capacity()))
        items_.shrink_to_fit();
}

void TArray::WriteTo(TObjectWriter& w) const {
    WriteCommon(w);
    w.WriteInteger(Count());
    w.WriteInteger(capacity_);
    w.WriteInteger(delta_);
    w.WriteBoolean(sorted_);
    for (TObject* item : items_)
        TObjectStream::WriteNestedObject(w, item);
}

void TArray::ReadFrom(TObjectReader& r) {
    ReadCommon(r);
    int count = r.ReadInteger();
    int capacity = r.ReadInteger();
    int delta = r.ReadInteger();
    bool sorted = r.ReadBoolean();
    if (capacity <= 0)
        BadCapacity();
    capacity_ = capacity;
    delta_ = delta;
    sorted_ = sorted;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TObject> item = TObjectStream::ReadNestedObject(r);
        // Add lowers a stored true flag if the items prove out of order, but cannot raise a stored
        // false. The pointer is released only after Add succeeds; until then an exception still
        // destroys the item.
        Add(item.get());
        item.release();
    }
}

namespace {
void WriteArray(const TArray& a, TObjectWriter& w) {
    a.WriteTo(w);
}
void ReadArray(TArray& a, TObjectReader& r) {
    a.ReadFrom(r);
}
} // namespace

void RegisterArrayClass() {
    RegisterStreamable<TArray, TContainer>({&ReadArray}, {&WriteArray});
}

} // namespace ecr
