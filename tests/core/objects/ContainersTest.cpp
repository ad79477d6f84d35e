/*
 * Exercises the object containers (array, ordered, unordered and circular lists, stack) and the
 * value buckets, both in memory and through their stored byte form. Most container tests hold
 * TCounted items, whose live count is compared before and after each test, so a leaked or doubly
 * freed item fails the test that caused it. TCounted and its comparison are registered by name at
 * startup, because a stored container names its item class and comparison and reading looks both
 * up again. Positions in the containers count from 1, and 0 means not found.
 */
#include "core/objects/Containers.h"
#include "core/objects/Array.h"
#include "core/objects/Bucket.h"
#include "core/objects/Extended.h"
#include "core/objects/StringCombo.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <random>
#include <vector>

using namespace ecr;
using ecr::test::HexBytes;
using ecr::test::ToHex;

namespace {

// Integer items that count how many of them are alive.
class TCounted : public TIntegerBucket {
public:
    // Each constructor adds one and the destructor takes one away, so the static count follows
    // items through whatever container holds them.
    TCounted() { ++alive; }
    explicit TCounted(int v) : TIntegerBucket(v) { ++alive; }
    ~TCounted() override { --alive; }
    static inline int alive = 0;
};

// ItemAs refuses an object of another class with an exception, so a wrong item shows up as an
// error and not as a misread value.
int CompareCounted(const TObject& a, const TObject& b) {
    return CompareIntValues(ItemAs<TCounted>(a).Value(), ItemAs<TCounted>(b).Value());
}

void RegisterContainerClasses() {
    static bool done = false;
    // Makes a second call do nothing, so the class and the comparison are registered once.
    if (done)
        return;
    done = true;
    // Reader and writer must mirror each other: the size goes out as an integer ahead of the
    // bytes, and ReadSizedBytes takes in the two together.
    RegisterStreamable(ClassOf<TCounted>(), ClassOf<TIntegerBucket>(), {[](TObject& o, TObjectReader& r) {
                           static_cast<TBucket&>(o).SetBytes(r.ReadSizedBytes());
                       }},
                       {[](const TObject& o, TObjectWriter& w) {
                           w.WriteInteger(static_cast<const TBucket&>(o).Size());
                           w.WriteBytes(static_cast<const TBucket&>(o).Bytes());
                       }});
    // The name under which stored containers refer to the function. Without it, cloning a
    // container of TCounted fails with "Compare function not registered".
    RegisterCompareFunc("CompareCounted", &CompareCounted);
}
ECR_STARTUP(RegisterContainerClasses)

TCounted* N(int v) {
    // The caller owns the new item until a container accepts it; when an add is refused, the
    // caller still has to delete it.
    return new TCounted(v);
}

// Lists the values in ForEach order, which is index order for an array and first to last for a
// list.
std::vector<int> Values(const TContainer& c) {
    std::vector<int> out;
    c.ForEach([&](TObject* o) { out.push_back(ItemAs<TCounted>(*o).Value()); });
    return out;
}

TArray IntArray(int capacity = 10, int delta = 10) {
    return TArray(ClassOf<TCounted>(), &CompareCounted, capacity, delta);
}

using ecr::test::ErrorOf;

class ContainerTest : public ::testing::Test {
protected:
    // The count is static and runs on across tests, so each test measures against its own starting
    // value.
    void SetUp() override { aliveBefore = TCounted::alive; }
    void TearDown() override { EXPECT_EQ(TCounted::alive, aliveBefore) << "items leaked or freed twice"; }
    int aliveBefore = 0;
};

// ---- TArray

using ArrayTest = ContainerTest;

TEST_F(ArrayTest, GrowthFollowsTheDelta) {
    // With room for one and a delta of 1, each add past the first grows the array by one slot: 1,
    // 2, 3, 4.
    TArray a = IntArray(1, 1);
    for (int i = 1; i <= 4; ++i) {
        a.Add(N(i));
        EXPECT_EQ(a.Capacity(), i);
    }
    // A delta of 0 forbids growth, so the second add is refused.
    TArray fixed = IntArray(1, 0);
    fixed.Add(N(1));
    TCounted* extra = N(2);
    EXPECT_EQ(ErrorOf<EContainerIsFull>([&] { fixed.Add(extra); }), "TContainer is full");
    delete extra; // a failed add leaves the item with the caller
    // The third item does not fit into 2 slots and adds one delta: 2 + 5 = 7.
    TArray big = IntArray(2, 5);
    for (int i = 0; i < 3; ++i)
        big.Add(N(i));
    EXPECT_EQ(big.Capacity(), 7);
}

TEST_F(ArrayTest, SortedFlagAndSearch) {
    // 4 arrives after 5, and that clears the sorted flag.
    TArray a = IntArray();
    for (int v : {3, 5, 4})
        a.Add(N(v));
    EXPECT_FALSE(a.Sorted());
    TCounted key(4);
    // The binary search relies on order and refuses an unsorted array, where it could miss an item
    // that is present.
    EXPECT_EQ(ErrorOf<EArrayNotSorted>([&] { a.Search(key); }), "TArray is not sorted");
    EXPECT_EQ(a.IndexOf(key), 3); // linear search works unsorted
    a.Sort();
    EXPECT_TRUE(a.Sorted());
    EXPECT_EQ(Values(a), (std::vector<int>{3, 4, 5}));
    // Sorted as 3, 4, 5, the key 4 is at position 2. Before the sort it was at 3, so positions do
    // not survive Sort.
    EXPECT_EQ(a.Search(key), 2);
    TCounted missing(6);
    EXPECT_EQ(a.Search(missing), 0);
    // Appending a value not below the last one keeps the flag without another Sort.
    a.Add(N(9));
    EXPECT_TRUE(a.Sorted());
    a.Add(N(9)); // equal neighbours keep it sorted
    EXPECT_TRUE(a.Sorted());
}

TEST_F(ArrayTest, SortedFlagAfterPutAndDelete) {
    // Each case builds an array by adding start in order, applies one change, then checks both the
    // contents and the flag. Put looks at the neighbours of the changed position: 2 between 1 and
    // 3 fits, 4 does not. Delete fills the gap with the last item, so removing the first of 1, 2,
    // 3 leaves 3, 2 and the order is lost, while removing the last leaves it intact.
    struct Case {
        const char* name;
        std::vector<int> start;
        std::function<void(TArray&)> change;
        std::vector<int> after;
        bool sorted;
    } cases[] = {
        {"put middle in order", {1, 2, 3}, [](TArray& a) { a.Put(2, N(2)); }, {1, 2, 3}, true},
        {"put middle too big", {1, 2, 3}, [](TArray& a) { a.Put(2, N(4)); }, {1, 4, 3}, false},
        {"put first too big", {1, 2, 3}, [](TArray& a) { a.Put(1, N(3)); }, {3, 2, 3}, false},
        {"put last too small", {1, 2, 3}, [](TArray& a) { a.Put(3, N(0)); }, {1, 2, 0}, false},
        {"delete first moves last", {1, 2, 3}, [](TArray& a) { a.Delete(1); }, {3, 2}, false},
        {"delete last", {1, 2, 3}, [](TArray& a) { a.Delete(3); }, {1, 2}, true},
        {"delete to one item",
         {5, 1},
         [](TArray& a) {
             a.Put(1, N(5)); // stays unsorted
             // The 1 moves into the freed first slot. A single item cannot be out of order, so the
             // flag comes back without a Sort.
             a.Delete(1);
         },
         {1},
         true},
    };
    for (const Case& c : cases) {
        TArray a = IntArray();
        for (int v : c.start)
            a.Add(N(v));
        c.change(a);
        EXPECT_EQ(Values(a), c.after) << c.name;
        EXPECT_EQ(a.Sorted(), c.sorted) << c.name;
    }
}

TEST_F(ArrayTest, DeleteMovesTheLastItem) {
    TArray a(ClassOf<TStringCombo>(), &CompareStringCombo, 4, 4);
    for (const char* t : {"A", "B", "C"})
        a.Add(std::make_unique<TStringCombo>(t));
    // C takes the place of A and B stays where it was. Code that deletes while walking upwards
    // must look at the same position again.
    a.Delete(1);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Items<TStringCombo>(1)->Text(), "C");
    EXPECT_EQ(a.Items<TStringCombo>(2)->Text(), "B");
}

TEST_F(ArrayTest, ErrorTexts) {
    TArray a = IntArray();
    TCounted key(1);
    // Looking in an empty array is no error; it gives 0, the value for not found.
    EXPECT_EQ(a.IndexOf(key), 0);
    // 0 is below the first position, so it is refused like a position past the end.
    EXPECT_EQ(ErrorOf<EInvalidIndex>([&] { a.GetItem(0); }), "Invalid index in TContainer");
    a.Add(N(1));
    EXPECT_EQ(ErrorOf<EInvalidIndex>([&] { a.GetItem(2); }), "Invalid index in TContainer");
    EXPECT_EQ(ErrorOf<EInvalidIndex>([&] { a.Delete(2); }), "Invalid index in TContainer");
    // Lives on the stack, so a refused Add or Put must not take it over: the array would later
    // delete an object that was never allocated with new.
    TStringCombo combo("x");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { a.Add(&combo); }), "Invalid object type in TContainer");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { a.Add(static_cast<TObject*>(nullptr)); }),
              "Invalid object type in TContainer");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { a.IndexOf(combo); }), "Invalid object type in TContainer");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { a.Put(1, &combo); }), "Invalid object type in TContainer");
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { a.Items<TStringCombo>(1); }),
              "Invalid object type in TContainer");
    EXPECT_EQ(ErrorOf<EInvalidArrayCapacity>([] { IntArray(0, 1); }), "Invalid array capacity in TArray");
    EXPECT_EQ(ErrorOf<EInvalidArrayCapacity>([&] { a.SetCapacity(-1); }), "Invalid array capacity in TArray");
    // With two items held, a capacity of 1 is refused and a capacity of exactly 2 is accepted.
    a.Add(N(2));
    EXPECT_EQ(ErrorOf<ENewArraySizeTooSmall>([&] { a.SetCapacity(1); }), "TArray new size is too small");
    a.SetCapacity(2);
    EXPECT_EQ(a.Capacity(), 2);
}

TEST_F(ArrayTest, OwnershipFreesOnlyWhenOwning) {
    {
        TArray a = IntArray();
        a.Add(N(1));
        a.Add(N(2));
        a.Put(1, N(3)); // frees the old item 1
        a.Delete(2);
        // Two items were added, Put swapped one for another, and Delete freed one, which leaves a
        // single live item for the array's destructor.
        EXPECT_EQ(TCounted::alive, aliveBefore + 1);
    }
    EXPECT_EQ(TCounted::alive, aliveBefore);
    std::vector<std::unique_ptr<TCounted>> keep;
    {
        TArray a = IntArray();
        // From here on keep owns the items, and the array just points at them. Delete and Clear
        // drop the pointers and leave all three alive, and so does the end of the array.
        a.SetOwnsObjects(false);
        for (int i = 0; i < 3; ++i) {
            keep.push_back(std::make_unique<TCounted>(i));
            a.Add(keep.back().get());
        }
        a.Delete(1);
        a.Clear();
        EXPECT_EQ(TCounted::alive, aliveBefore + 3);
    }
    EXPECT_EQ(TCounted::alive, aliveBefore + 3);
}

TEST_F(ArrayTest, ShellSortAndBinarySearchOnManyItems) {
    // The fixed seed gives the same 500 values on every run. Drawn from 200 possible values, they
    // must contain duplicates.
    std::mt19937 rng(7);
    TArray a = IntArray(8, 8);
    std::vector<int> values;
    for (int i = 0; i < 500; ++i) {
        int v = int(rng() % 200);
        values.push_back(v);
        a.Add(N(v));
    }
    a.Sort();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(Values(a), values);
    // The expected presence is computed from the sorted vector, since the draw need not contain
    // these values.
    for (int v : {0, 50, 199}) {
        TCounted key(v);
        int at = a.Search(key);
        bool present = std::binary_search(values.begin(), values.end(), v);
        EXPECT_EQ(at != 0, present) << v;
        // With duplicates the search may land on any of the equal items, so the value is checked
        // and not the position.
        if (at) {
            EXPECT_EQ(a.Items<TCounted>(at)->Value(), v);
        }
    }
}

TEST_F(ArrayTest, StoredArraysKeepCapacityAndSortState) {
    // Each case goes through Clone, and the copy must match in capacity, delta, order, flag, item
    // class and comparison. The capacity is kept as set, not cut down to the item count: the empty
    // array comes back with 200 slots.
    struct Case {
        const char* name;
        int capacity, delta;
        std::vector<int> values;
        bool sortFirst;
    } cases[] = {
        {"sorted", 7, 3, {1, 2, 3}, false},
        {"unsorted", 5, 2, {3, 1, 2}, false},
        {"sorted after Sort", 5, 2, {3, 1, 2}, true},
        {"empty", 200, 50, {}, false},
    };
    for (const Case& c : cases) {
        TArray a = IntArray(c.capacity, c.delta);
        for (int v : c.values)
            a.Add(N(v));
        if (c.sortFirst)
            a.Sort();
        auto back = Clone(a);
        EXPECT_EQ(back->Capacity(), c.capacity) << c.name;
        EXPECT_EQ(back->Delta(), c.delta) << c.name;
        EXPECT_EQ(back->Sorted(), a.Sorted()) << c.name;
        EXPECT_EQ(Values(*back), Values(a)) << c.name;
        EXPECT_EQ(back->ItemClass(), ClassOf<TCounted>()) << c.name;
        // The copy gets the very same function pointer, found again through its registered name.
        EXPECT_EQ(back->CompareFunc(), &CompareCounted) << c.name;
        // The copy holds items of its own, so it has to free them; the fixture's count would show
        // it if it did not.
        EXPECT_TRUE(back->OwnsObjects()) << c.name;
    }
}

TEST_F(ArrayTest, StoredFormBytes) {
    TArray a(ClassOf<TStringCombo>(), &CompareStringCombo, 200, 50);
    a.Add(std::make_unique<TStringCombo>("A"));
    // Names are preceded by their length, as in 0C for the 12 letters of TStringCombo. The
    // capacity 200 needs a two-byte value, C8 00 with the low byte first, while the delta 50 fits
    // into one byte, 32. The item follows as a complete record with its own header and class name.
    std::string expected = HexBytes("54 50 46 30 06 06") + "TArray" + HexBytes("01 00 06 0C") +
                           "TStringCombo" + HexBytes("06 12") + "CompareStringCombo" +
                           HexBytes("02 01 03 C8 00 02 32 09") + HexBytes("54 50 46 30 06 0C") +
                           "TStringCombo" + HexBytes("01 00 06 01 41 08");
    TObjectStream s;
    s.WriteObject(&a);
    // Compared as hex text so that a mismatch can be read in the failure message.
    EXPECT_EQ(ToHex(s.Stream().Bytes()), ToHex(expected));
}

TEST_F(ArrayTest, StoredArrayWithMoreItemsThanItsCapacity) {
    // Builds the record by hand, because an array written by the code itself has no more items
    // than slots. Capacity and delta are written as single bytes, so they must stay small. Each
    // item carries a size of 4 and a little-endian integer, so 3 becomes 03 00 00 00.
    auto record = [](int capacity, int delta) {
        std::string r = HexBytes("54 50 46 30 06 06") + "TArray" + HexBytes("01 00 06 08") + "TCounted" +
                        HexBytes("06 0E") + "CompareCounted" + HexBytes("02 03 02") + char(capacity) +
                        HexBytes("02") + char(delta) + HexBytes("09");
        for (int v : {1, 2, 3})
            r += HexBytes("54 50 46 30 06 08") + "TCounted" + HexBytes("01 00 02 04") + char(v) +
                 HexBytes("00 00 00");
        return r;
    };
    TObjectStream s(std::make_unique<TMemoryStream>(record(2, 4)));
    auto grown = s.ReadObjectAs<TArray>();
    // The third item exceeds the 2 stored slots, and reading grows the array by its delta as Add
    // does: 2 + 4 = 6.
    EXPECT_EQ(grown->Capacity(), 6);
    EXPECT_EQ(Values(*grown), (std::vector<int>{1, 2, 3}));
    TObjectStream fixed(std::make_unique<TMemoryStream>(record(2, 0)));
    // With a delta of 0 the third item has nowhere to go and the read fails. The items already
    // read must still be freed, which the fixture checks.
    EXPECT_EQ(ErrorOf<EContainerIsFull>([&] { fixed.ReadObject(); }), "TContainer is full");
}

TEST_F(ArrayTest, StoredContainersNameTheirComparison) {
    // The plus sign turns the lambda into a plain function pointer. It is never registered, so
    // there is no name to store for it.
    static auto anonymous = +[](const TObject&, const TObject&) { return 0; };
    TArray a(ClassOf<TCounted>(), anonymous, 1, 1);
    EXPECT_EQ(ErrorOf<ECompareFuncNotRegistered>([&] { CloneObject(a); }), "Compare function not registered");

    // A stored ordered list without items, so any error comes from looking up the two names and
    // not from reading an item.
    auto list = [](const std::string& cls, const std::string& cmp) {
        return HexBytes("54 50 46 30 06 0C") + "TOrderedList" + HexBytes("01 00 06") + char(cls.size()) +
               cls + HexBytes("06") + char(cmp.size()) + cmp + HexBytes("02 00");
    };
    EXPECT_NE(TObjectStream(std::make_unique<TMemoryStream>(list("TCounted", "CompareCounted"))).ReadObject(),
              nullptr);
    EXPECT_EQ(
        ErrorOf<EClassNotRegistered>([&] {
            TObjectStream(std::make_unique<TMemoryStream>(list("TNoSuch", "CompareCounted"))).ReadObject();
        }),
        "Class not registered");
    EXPECT_EQ(
        ErrorOf<ECompareFuncNotRegistered>([&] {
            TObjectStream(std::make_unique<TMemoryStream>(list("TCounted", "CompareNoSuch"))).ReadObject();
        }),
        "Compare function not registered");
}

// A sorted array whose stored comparison does not fit its items: the read is
// refused and every item is freed once (found by fuzz_read_object).
TEST_F(ArrayTest, StoredComparisonThatDoesNotFitTheItemsIsRefused) {
    const QByteArray input = QByteArray::fromBase64("VFBGMAYGVEFycmF5AQAGDlRJbnRlZ2VyQnVja2V0BhRDb21wYXJlQm9v"
                                                    "bGVhbkJ1Y2tldAICAgQCAglUUEYwBg5USW50ZWdlckJ1Y2"
                                                    "tldAEAAgQFAAAAVFBGMAYOVEludGVnZXJCdWNrZXQBAAIEBQAAAA==");
    TObjectStream s(std::make_unique<TMemoryStream>(input.toStdString()));
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { s.ReadObject(); }), "Invalid object type in TContainer");

    // The same through Add: the refused item stays with the caller, the array as it was.
    auto mismatched = +[](const TObject& a, const TObject& b) {
        // ItemAs throws here, since a TCounted is not a TBooleanBucket.
        return CompareValues(ItemAs<TBooleanBucket>(a).Value(), ItemAs<TBooleanBucket>(b).Value());
    };
    TArray a(ClassOf<TCounted>(), mismatched, 4, 4);
    // The first item has nothing to be compared with, so the unfit comparison is not called and
    // the add succeeds.
    a.Add(N(1));
    // Held by a unique_ptr because the refused add leaves it here to be freed.
    std::unique_ptr<TCounted> second(N(2));
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { a.Add(second.get()); }), "Invalid object type in TContainer");
    EXPECT_EQ(Values(a), (std::vector<int>{1}));
}

// ---- lists

using ListTest = ContainerTest;

TEST_F(ListTest, OrderedListPutsNewItemsBeforeEqualOnes) {
    TOrderedList list(ClassOf<TStringCombo>(), &CompareStringCombo);
    auto* b1 = new TStringCombo("B");
    auto* b2 = new TStringCombo("B");
    // Adding B, A, B gives A, b2, b1: the second B goes in ahead of its equal.
    list.Add(b1);
    list.Add(new TStringCombo("A"));
    list.Add(b2);
    std::vector<TObject*> order;
    list.ForEach([&](TObject* o) { order.push_back(o); });
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(static_cast<TStringCombo*>(order[0])->Text(), "A");
    EXPECT_EQ(order[1], b2);
    EXPECT_EQ(order[2], b1);
    // The cursor rests on the item added last, wherever the order placed it.
    EXPECT_EQ(list.Current(), b2);

    TStringCombo key("B"), lower("AA"), higher("C");
    // Occurrences count from the front, so the second B is b1, the one added first.
    EXPECT_TRUE(list.Find(key, 2));
    EXPECT_EQ(list.Current(), b1);
    // Puts the cursor on a known item, so the check after the failed searches shows that they
    // leave it alone.
    list.First();
    EXPECT_FALSE(list.Find(key, 3));
    // "AA" would stand between A and B, and "C" past the end, which covers both ways an ordered
    // search can run out.
    EXPECT_FALSE(list.Find(lower));
    EXPECT_FALSE(list.Find(higher));
    EXPECT_EQ(static_cast<TStringCombo*>(list.Current())->Text(), "A"); // cursor restored
    EXPECT_TRUE(list.Remove(key));
    EXPECT_EQ(list.Count(), 2);
}

// The steps run in order on one list, so each starts from the contents and cursor its predecessor
// left, and inserting or moving a step shifts all that follow.
TEST_F(ListTest, CursorMovesAndFinds) {
    struct Step {
        const char* what;
        std::function<bool(TUnorderedList&)> act;
        bool result;
        int current; // 0: no cursor
    };
    const Step steps[] = {
        {"empty First", [](TUnorderedList& l) { return l.First(); }, false, 0},
        {"add 1",
         [](TUnorderedList& l) {
             l.Add(N(1));
             return true;
         },
         true, 1},
        {"add 3",
         [](TUnorderedList& l) {
             l.Add(N(3));
             return true;
         },
         true, 3},
        {"first", [](TUnorderedList& l) { return l.First(); }, true, 1},
        {"add 2 after cursor",
         [](TUnorderedList& l) {
             // The cursor is on 1, so the 2 goes between 1 and 3 and becomes current.
             l.Add(N(2));
             return true;
         },
         true, 2},
        {"addlast 9",
         [](TUnorderedList& l) {
             // Goes to the end whatever the cursor says, giving 1, 2, 3, 9.
             l.AddLast(N(9));
             return true;
         },
         true, 9},
        {"next at end", [](TUnorderedList& l) { return l.Next(); }, false, 9},
        {"prior", [](TUnorderedList& l) { return l.Prior(); }, true, 3},
        {"goto 1",
         [](TUnorderedList& l) {
             l.GoTo(1);
             return true;
         },
         true, 1},
        {"goto 4",
         [](TUnorderedList& l) {
             // Position 4 of 1, 2, 3, 9 is the last item.
             l.GoTo(4);
             return true;
         },
         true, 9},
        {"goto 3",
         [](TUnorderedList& l) {
             l.GoTo(3);
             return true;
         },
         true, 3},
        {"prior at start",
         [](TUnorderedList& l) {
             // Moving back from the first item reports false and leaves the cursor there, as
             // moving on from the last one does.
             l.First();
             return l.Prior();
         },
         false, 1},
        {"find 3", [](TUnorderedList& l) { return l.Find(TCounted(3)); }, true, 3},
        {"find 7 keeps cursor", [](TUnorderedList& l) { return l.Find(TCounted(7)); }, false, 3},
        {"detach middle moves on",
         [](TUnorderedList& l) {
             // Detach takes the 3 out and hands it to the caller, who deletes it. The list is now
             // 1, 2, 9 with the cursor on 9.
             delete l.Detach();
             return true;
         },
         true, 9},
        {"detach last moves back",
         [](TUnorderedList& l) {
             // Frees the 9 itself. Nothing follows it, so the cursor falls back to 2.
             l.DeleteCurrent();
             return true;
         },
         true, 2},
        {"remove 1", [](TUnorderedList& l) { return l.Remove(TCounted(1)); }, true, 2},
        {"delete only",
         [](TUnorderedList& l) {
             l.DeleteCurrent();
             return l.IsEmpty();
         },
         true, 0},
    };
    TUnorderedList list(ClassOf<TCounted>(), &CompareCounted);
    for (const Step& s : steps) {
        EXPECT_EQ(s.act(list), s.result) << s.what;
        if (s.current)
            EXPECT_EQ(list.CurrentAs<TCounted>()->Value(), s.current) << s.what;
        else
            EXPECT_FALSE(list.HasCurrent()) << s.what;
    }
    // The steps have left the list empty, which the next checks depend on.
    EXPECT_EQ(ErrorOf<EContainerIsEmpty>([&] { list.Current(); }), "TContainer is empty");
    EXPECT_EQ(ErrorOf<EContainerIsEmpty>([&] { list.Detach(); }), "TContainer is empty");
    EXPECT_EQ(ErrorOf<EInvalidIndex>([&] { list.GoTo(1); }), "Invalid index in TContainer");
    // An occurrence below 1 is refused even though the list has nothing to search.
    EXPECT_EQ(ErrorOf<EInvalidOccurrenceSought>([&] { list.Find(TCounted(1), 0); }),
              "Invalid occurrence sought in TContainer");
    TStringCombo wrong;
    EXPECT_EQ(ErrorOf<EInvalidObjectType>([&] { list.Add(&wrong); }), "Invalid object type in TContainer");
}

TEST_F(ListTest, UnorderedFindCountsOccurrences) {
    TUnorderedList list(ClassOf<TCounted>(), &CompareCounted);
    // Kept by pointer, because three items hold the value 5 and only identity tells them apart.
    TCounted* second = N(5);
    for (TCounted* item : {N(5), N(1), second, N(5)})
        list.AddLast(item);
    EXPECT_TRUE(list.Find(TCounted(5), 2));
    EXPECT_EQ(list.Current(), second);
    // There are three fives, so a fourth is not found. The cursor stays on the second one, which
    // ReplaceCurrent then swaps.
    EXPECT_FALSE(list.Find(TCounted(5), 4));
    list.ReplaceCurrent(N(6)); // frees the replaced item
    EXPECT_EQ(Values(list), (std::vector<int>{5, 1, 6, 5}));
}

TEST_F(ListTest, CircularListWrapsAndIsStoredOnce) {
    TCircularList ring(ClassOf<TCounted>(), &CompareCounted);
    // An empty ring has nothing to move to, so both directions report false.
    EXPECT_FALSE(ring.Next());
    EXPECT_FALSE(ring.Prior());
    for (int v : {1, 2, 3})
        ring.Add(N(v));
    // The cursor is on 3, the item added last; the next step wraps to 1, and the step back wraps
    // to 3.
    EXPECT_TRUE(ring.Next());
    EXPECT_EQ(ring.CurrentAs<TCounted>()->Value(), 1);
    EXPECT_TRUE(ring.Prior());
    EXPECT_EQ(ring.CurrentAs<TCounted>()->Value(), 3);

    TObjectStream s;
    s.WriteObject(&ring);
    const std::string& bytes = s.Stream().Bytes();
    size_t records = 0;
    // Each stored record opens with TPF0, so counting the marks counts the objects written. A walk
    // that went round the ring again would give more than 1 + 3.
    for (size_t at = bytes.find("TPF0"); at != std::string::npos; at = bytes.find("TPF0", at + 1))
        ++records;
    EXPECT_EQ(records, 4u); // the ring and each item once
    // Writing leaves the stream at its end, so it has to go back to the start before reading.
    s.Rewind();
    auto back = s.ReadObjectAs<TCircularList>();
    EXPECT_EQ(Values(*back), (std::vector<int>{1, 2, 3}));
}

TEST_F(ListTest, StoredListsKeepTheirOrder) {
    TOrderedList ordered(ClassOf<TCounted>(), &CompareCounted);
    TUnorderedList unordered(ClassOf<TCounted>(), &CompareCounted);
    // The same input goes into both lists: the ordered one sorts it to 2, 4, 8, the other keeps 4,
    // 2, 8, and cloning must not change either.
    for (int v : {4, 2, 8}) {
        ordered.Add(N(v));
        unordered.AddLast(N(v));
    }
    EXPECT_EQ(Values(*Clone(ordered)), (std::vector<int>{2, 4, 8}));
    EXPECT_EQ(Values(*Clone(unordered)), (std::vector<int>{4, 2, 8}));
}

TEST_F(ListTest, StackForwardsToItsList) {
    TStack stack(ClassOf<TCounted>(), &CompareCounted);
    stack.Push(N(1));
    stack.Push(N(2));
    EXPECT_EQ(stack.Count(), 2);
    auto copy = Clone(stack);
    // ForEach runs from the bottom of the stack to the top.
    EXPECT_EQ(Values(*copy), (std::vector<int>{1, 2}));
    // Pop hands the item over to the caller, so it goes into a unique_ptr; the item seen through
    // Top stays with the stack.
    std::unique_ptr<TObject> top(stack.Pop());
    EXPECT_EQ(ItemAs<TCounted>(*top).Value(), 2);
    EXPECT_EQ(ItemAs<TCounted>(*stack.Top()).Value(), 1);
    stack.Clear();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(ErrorOf<EContainerIsEmpty>([&] { stack.Pop(); }), "TContainer is empty");
}

// ---- combos and buckets

TEST(StringCombo, ComparisonsAndOwnership) {
    TStringCombo a("abc"), b("ABC"), c("abd");
    // A comparison returns 0 for equal, 1 when the first sorts before the second and 2 when it
    // sorts after. Lower case "abc" comes before "ABC", which is not the order of the character
    // codes.
    EXPECT_EQ(GetCompareFunc("CompareStringCombo")(a, b), 1);
    EXPECT_EQ(GetCompareFunc("CompareStringComboNoCase")(a, b), 0);
    EXPECT_EQ(GetCompareFunc("CompareStringComboNoCase")(a, c), 1);
    TIntegerBucket notACombo(1);
    EXPECT_THROW(CompareStringCombo(a, notACombo), EInvalidObjectType);

    // These tests do not use the fixture, so the live count is checked by hand.
    int before = TCounted::alive;
    {
        TStringCombo owner("x", std::make_unique<TCounted>(1));
        TStringCombo borrower("y");
        TCounted kept(2);
        borrower.SetOwnsObject(false);
        // kept is a local, so nothing may delete it. Ownership is switched off beforehand, and the
        // pointer is released again before the block ends.
        borrower.SetObject(std::unique_ptr<TObject>(&kept));
        borrower.ReleaseObject().release();
        // The item inside owner and the local kept.
        EXPECT_EQ(TCounted::alive, before + 2);
    }
    EXPECT_EQ(TCounted::alive, before);
}

struct BucketCase {
    const char* compare;
    std::function<std::unique_ptr<TBucket>(int)> make; // from a small index
    int lo, hi;                                        // make(lo) < make(hi)
};

TEST(Bucket, NamedComparisons) {
    auto realBytes = [](int i) {
        // 6-byte reals: 1.0 is 81 00 00 00 00 00; -2.0 is 82 00 00 00 00 80; 0 is all zero.
        static const uint8_t table[3][6] = {
            {0x82, 0, 0, 0, 0, 0x80}, {0, 0, 0, 0, 0, 0}, {0x81, 0, 0, 0, 0, 0}};
        return std::make_unique<TRealBucket>(table[i]);
    };
    // Many pairs are chosen so that a wrong width or sign would reverse them. Read as a signed
    // byte, 200 would be -56 and fall below 1; as a signed word, 65000 would be -536 and fall
    // below 2. INT64_MIN and INT64_MAX are so far apart that subtracting them would overflow.
    const BucketCase cases[] = {
        {"CompareShortIntBucket",
         [](int i) { return std::make_unique<TShortIntBucket>(int8_t(i == 0 ? -100 : 100)); }, 0, 1},
        {"CompareIntegerBucket",
         [](int i) { return std::make_unique<TIntegerBucket>(i == 0 ? -70000 : 70000); }, 0, 1},
        {"CompareLongIntBucket",
         [](int i) { return std::make_unique<TLongIntBucket>(i == 0 ? INT32_MIN : 5); }, 0, 1},
        {"CompareByteBucket", [](int i) { return std::make_unique<TByteBucket>(uint8_t(i == 0 ? 1 : 200)); },
         0, 1},
        {"CompareWordBucket",
         [](int i) { return std::make_unique<TWordBucket>(uint16_t(i == 0 ? 2 : 65000)); }, 0, 1},
        {"CompareCharBucket",
         [](int i) { return std::make_unique<TCharBucket>(uint8_t(i == 0 ? 'A' : 0xE9)); }, 0, 1},
        {"CompareBooleanBucket", [](int i) { return std::make_unique<TBooleanBucket>(uint8_t(i)); }, 0, 1},
        {"CompareWordBoolBucket", [](int i) { return std::make_unique<TWordBoolBucket>(uint16_t(i * 7)); }, 0,
         1},
        {"CompareLongBoolBucket", [](int i) { return std::make_unique<TLongBoolBucket>(uint32_t(i) << 31); },
         0, 1},
        {"CompareRealBucket", realBytes, 0, 2},
        {"CompareSingleBucket", [](int i) { return std::make_unique<TSingleBucket>(i == 0 ? -1.5f : 0.25f); },
         0, 1},
        {"CompareDoubleBucket",
         [](int i) { return std::make_unique<TDoubleBucket>(i == 0 ? 1e-300 : 1e300); }, 0, 1},
        {"CompareExtendedBucket",
         [](int i) { return std::make_unique<TExtendedBucket>(i == 0 ? -1e300 : -1e-300); }, 0, 1},
        {"CompareDateTimeBucket", [](int i) { return std::make_unique<TDateTimeBucket>(36955.5 + i); }, 0, 1},
        {"CompareCompBucket",
         [](int i) { return std::make_unique<TCompBucket>(i == 0 ? INT64_MIN : INT64_MAX); }, 0, 1},
    };
    for (const BucketCase& c : cases) {
        TCompareFunc f = GetCompareFunc(c.compare);
        // lo2 is a second object with the same value, so equality has to come from the content and
        // not from the address.
        auto lo = c.make(c.lo), hi = c.make(c.hi), lo2 = c.make(c.lo);
        EXPECT_EQ(f(*lo, *hi), 1) << c.compare;
        EXPECT_EQ(f(*hi, *lo), 2) << c.compare;
        EXPECT_EQ(f(*lo, *lo2), 0) << c.compare;
        // The copy must keep its exact class as well as its value, since the comparison expects
        // that class.
        auto copy = CloneObject(*hi);
        EXPECT_EQ(copy->ClassName(), hi->ClassName()) << c.compare;
        EXPECT_EQ(f(*copy, *hi), 0) << c.compare;
    }
    // Two non-zero truth values are equal.
    EXPECT_EQ(GetCompareFunc("CompareWordBoolBucket")(TWordBoolBucket(1), TWordBoolBucket(9)), 0);
    // The two values share no set bit, so comparing the raw numbers would call them different.
    EXPECT_EQ(GetCompareFunc("CompareLongBoolBucket")(TLongBoolBucket(2), TLongBoolBucket(0x80000000u)), 0);
    EXPECT_EQ(TRealBucket(*reinterpret_cast<const uint8_t(*)[6]>("\x82\0\0\0\0\x80")).Value(), -2.0);
}

TEST(Bucket, StoredFormAndShortBlocks) {
    // The stored block is its size, 2, and then the bytes with the low one first, 34 12.
    TWordBucket w(0x1234);
    TObjectStream s;
    s.WriteObject(&w);
    EXPECT_EQ(ToHex(s.Stream().Bytes()),
              ToHex(HexBytes("54 50 46 30 06 0B") + "TWordBucket" + HexBytes("01 00 02 02 34 12")));
    // A stored block shorter than its type reads its missing bytes as zero.
    TObjectStream shortBlock(std::make_unique<TMemoryStream>(HexBytes("54 50 46 30 06 0E") +
                                                             "TIntegerBucket" + HexBytes("01 00 02 01 05")));
    // The block holds the single byte 05 where four are expected; with the other three as zero the
    // value is 5.
    auto b = shortBlock.ReadObjectAs<TIntegerBucket>();
    EXPECT_EQ(b->Value(), 5);
    // The size byte FF is read as -1, and a negative size is refused before a block is read.
    TObjectStream negative(
        std::make_unique<TMemoryStream>(HexBytes("54 50 46 30 06 07") + "TBucket" + HexBytes("01 00 02 FF")));
    EXPECT_THROW(negative.ReadObject(), EReadError);
}

} // namespace
