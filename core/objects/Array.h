#pragma once
#include "core/objects/Containers.h"

#include <vector>

namespace ecr {

// A growable 1-based array with an optional sort order. Capacity and grow
// delta are the array's logical limits (a delta of 0 means fixed size); the
// storage itself grows as items arrive.
class TArray : public TContainer {
public:
    static constexpr int kMaxItems = 536870911; // 2^29 - 1

    // EInvalidArrayCapacity for a capacity of 0 or less.
    TArray(TClassRef itemClass = ClassOf<TObject>(), TCompareFunc compare = &CompareEqual, int capacity = 16,
           int delta = 16);
    ~TArray() override;

    int Count() const override { return int(items_.size()); }
    void ForEach(const std::function<void(TObject*)>& proc) const override;
    void Clear() override;

    TObject* GetItem(int index) const; // EInvalidIndex outside 1..Count
    TObject* operator[](int index) const { return GetItem(index); }
    // The item as T; EInvalidObjectType when it is not one.
    template <class T> T* Items(int index) const { return const_cast<T*>(&ItemAs<T>(*GetItem(index))); }

    virtual void Put(int index, TObject* obj);
    void Add(TObject* obj);
    void Add(std::unique_ptr<TObject> obj) {
        Add(obj.get());
        obj.release();
    }
    void Delete(int index);
    // The caller gets the item; the last item moves into its place.
    TObject* Detach(int index);
    int IndexOf(const TObject& key) const; // linear; 0 when absent
    int Search(const TObject& key) const;  // binary; EArrayNotSorted
    void Sort();
    void Exchange(int i, int j);

    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity);
    int Delta() const { return delta_; }
    void SetDelta(int delta) { delta_ = delta; }
    bool Sorted() const { return sorted_; }

    std::vector<TObject*>::const_iterator begin() const { return items_.begin(); }
    std::vector<TObject*>::const_iterator end() const { return items_.end(); }

    // Stored form.
    void WriteTo(TObjectWriter& w) const;
    void ReadFrom(TObjectReader& r);

private:
    void CheckIndex(int index) const;
    void UpdateSorted(int p);

    std::vector<TObject*> items_;
    int capacity_;
    int delta_;
    bool sorted_ = true;
};

// Registers TArray (part of RegisterObjectLibrary).
void RegisterArrayClass();

} // namespace ecr
