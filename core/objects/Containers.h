#pragma once
#include "core/objects/ObjectStream.h"
#include "core/objects/Streamable.h"

#include <functional>
#include <list>
#include <memory>

namespace ecr {

ECR_DECLARE_EXCEPTION(EInvalidObjectType, Exception);       // "Invalid object type in TContainer"
ECR_DECLARE_EXCEPTION(EContainerIsEmpty, Exception);        // "TContainer is empty"
ECR_DECLARE_EXCEPTION(EContainerIsFull, Exception);         // "TContainer is full"
ECR_DECLARE_EXCEPTION(EInvalidIndex, Exception);            // "Invalid index in TContainer"
ECR_DECLARE_EXCEPTION(ENewArraySizeTooSmall, Exception);    // "TArray new size is too small"
ECR_DECLARE_EXCEPTION(EArrayNotSorted, Exception);          // "TArray is not sorted"
ECR_DECLARE_EXCEPTION(EInvalidOccurrenceSought, Exception); // "Invalid occurrence sought in TContainer"
ECR_DECLARE_EXCEPTION(EInvalidArrayCapacity, Exception);    // "Invalid array capacity in TArray"

// Casts an item to T; EInvalidObjectType when it is not one (used by comparison
// functions and typed accessors, so that a wrongly declared container cannot
// reinterpret an item).
template <class T> const T& ItemAs(const TObject& obj) {
    const T* p = dynamic_cast<const T*>(&obj);
    if (!p)
        throw EInvalidObjectType("Invalid object type in TContainer");
    return *p;
}

// Holds items of one class (or descendants), optionally owning them, ordered or
// searched through a comparison function known by name. Items are handed over
// as raw pointers: while OwnsObjects is true the container frees every item it
// removes, replaces or clears; a failed add leaves the item with the caller.
class TContainer : public TObject {
public:
    TContainer(TClassRef itemClass, TCompareFunc compare);
    TContainer(const TContainer&) = delete;
    TContainer& operator=(const TContainer&) = delete;

    TClassRef ItemClass() const { return itemClass_; }
    TCompareFunc CompareFunc() const { return compare_; }

    virtual int Count() const = 0;
    virtual bool IsEmpty() const { return Count() == 0; }
    virtual bool OwnsObjects() const { return owns_; }
    virtual void SetOwnsObjects(bool owns) { owns_ = owns; }
    virtual void ForEach(const std::function<void(TObject*)>& proc) const = 0;
    virtual void Clear() = 0;

    // Stored form shared by every container: item class name, comparison name.
    void WriteCommon(TObjectWriter& w) const;
    void ReadCommon(TObjectReader& r);

protected:
    void CheckItem(const TObject* obj) const; // EInvalidObjectType
    void FreeItem(TObject* obj) const {
        if (owns_)
            delete obj;
    }
    int Compare(const TObject& a, const TObject& b) const { return compare_(a, b); }

    TClassRef itemClass_;
    TCompareFunc compare_;
    bool owns_ = true;
};

// A doubly linked list with a cursor.
class TNodeContainer : public TContainer {
public:
    using TContainer::TContainer;
    ~TNodeContainer() override;

    int Count() const override { return int(items_.size()); }
    void ForEach(const std::function<void(TObject*)>& proc) const override;
    void Clear() override;

    virtual TObject* Current() const;          // EContainerIsEmpty without a cursor
    virtual void ReplaceCurrent(TObject* obj); // frees the old item when owning
    virtual TObject* GoTo(int n);              // 1-based; EInvalidIndex
    virtual void Add(TObject* obj) = 0;        // becomes the cursor
    virtual bool Remove(const TObject& key, int occurrence = 1);
    virtual TObject* Detach(); // the caller gets the item
    virtual void DeleteCurrent();
    virtual bool Find(const TObject& key, int occurrence = 1) = 0;
    virtual bool First();
    virtual bool Last();
    virtual bool Next();
    virtual bool Prior();

    bool HasCurrent() const { return cursor_ != items_.end(); }
    template <class T> T* CurrentAs() const { return const_cast<T*>(&ItemAs<T>(*Current())); }
    void Add(std::unique_ptr<TObject> obj) {
        Add(obj.get());
        obj.release();
    }

protected:
    using Items = std::list<TObject*>;
    Items items_;
    Items::iterator cursor_ = items_.end();
};

// Keeps its items in ascending order; a new item goes before equal ones.
class TOrderedList : public TNodeContainer {
public:
    explicit TOrderedList(TClassRef itemClass = ClassOf<TObject>(), TCompareFunc compare = &CompareEqual)
        : TNodeContainer(itemClass, compare) {}
    using TNodeContainer::Add;
    void Add(TObject* obj) override;
    bool Find(const TObject& key, int occurrence = 1) override;
};

// Keeps insertion positions: a new item goes right after the cursor.
class TUnorderedList : public TOrderedList {
public:
    using TOrderedList::Add;
    using TOrderedList::TOrderedList;
    void Add(TObject* obj) override;
    // Appends after the last item whatever the cursor and makes it current.
    void AddLast(TObject* obj);
    void AddLast(std::unique_ptr<TObject> obj) {
        AddLast(obj.get());
        obj.release();
    }
    bool Find(const TObject& key, int occurrence = 1) override;
};

// An unordered list whose Next and Prior wrap around.
class TCircularList : public TUnorderedList {
public:
    using TUnorderedList::TUnorderedList;
    bool Next() override;
    bool Prior() override;
};

// A stack over an inner unordered list.
class TStack : public TContainer {
public:
    explicit TStack(TClassRef itemClass = ClassOf<TObject>(), TCompareFunc compare = &CompareEqual);
    ~TStack() override;

    int Count() const override { return list_->Count(); }
    bool IsEmpty() const override { return list_->IsEmpty(); }
    void SetOwnsObjects(bool owns) override;
    void ForEach(const std::function<void(TObject*)>& proc) const override { list_->ForEach(proc); }
    void Clear() override { list_->Clear(); }

    void Push(TObject* obj) { list_->AddLast(obj); }
    TObject* Top() const; // EContainerIsEmpty
    TObject* Pop();       // the caller gets the item; EContainerIsEmpty
    const TUnorderedList& List() const { return *list_; }
    void SetList(std::unique_ptr<TUnorderedList> list);

private:
    std::unique_ptr<TUnorderedList> list_;
};

// Registers the list and stack classes (part of RegisterObjectLibrary).
void RegisterListClasses();

} // namespace ecr
