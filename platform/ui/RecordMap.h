#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace ecr::ui {

// Records (bookmark ids) mapped to an int each in one flat table (open
// addressing, linear probing): a hundred thousand records cost a few
// allocations, not one each, and a lookup touches one or two cache lines. Any
// id but the lowest int64 (which marks a free slot).
class TRecordMap {
public:
    // The value of a record; `none` when it is absent.
    int Find(std::int64_t id, int none = -1) const {
        const int* v = const_cast<TRecordMap*>(this)->Slot(id);
        return v ? *v : none;
    }
    bool Contains(std::int64_t id) const { return const_cast<TRecordMap*>(this)->Slot(id) != nullptr; }
    // The value's place, nullptr when absent; it stays put until the next Set, Erase, Reserve or Clear.
    int* Slot(std::int64_t id) {
        if (size_ == 0)
            return nullptr;
        for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
            if (keys_[i] == id)
                return &values_[i];
            if (keys_[i] == kFree)
                return nullptr;
        }
    }
    // Sets a record's value; true when the record was new.
    bool Set(std::int64_t id, int value) {
        if ((size_ + 1) * 2 > keys_.size())
            Grow(size_ + 1);
        for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
            if (keys_[i] == id) {
                values_[i] = value;
                return false;
            }
            if (keys_[i] == kFree) {
                keys_[i] = id;
                values_[i] = value;
                ++size_;
                return true;
            }
        }
    }
    // Removes a record; true when it was there. The records after it in its run
    // move back, so no lookup stops short.
    bool Erase(std::int64_t id) {
        if (size_ == 0)
            return false;
        std::size_t i = Home(id);
        while (keys_[i] != id) {
            if (keys_[i] == kFree)
                return false;
            i = (i + 1) & mask_;
        }
        for (std::size_t j = (i + 1) & mask_; keys_[j] != kFree; j = (j + 1) & mask_) {
            // The record at j may fill the hole at i unless its home lies after i up to j.
            const std::size_t home = Home(keys_[j]);
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                keys_[i] = keys_[j];
                values_[i] = values_[j];
                i = j;
            }
        }
        keys_[i] = kFree;
        --size_;
        return true;
    }
    void Clear() {
        keys_.assign(keys_.size(), kFree);
        size_ = 0;
    }
    // Room for `count` records without growing.
    void Reserve(std::size_t count) {
        if (count * 2 > keys_.size())
            Grow(count);
    }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

private:
    static constexpr std::int64_t kFree = std::numeric_limits<std::int64_t>::min();

    std::size_t Home(std::int64_t id) const {
        return std::size_t((std::uint64_t(id) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void Grow(std::size_t count) {
        std::size_t capacity = 16;
        int bits = 4;
        while (capacity < count * 2) {
            capacity *= 2;
            ++bits;
        }
        std::vector<std::int64_t> keys(capacity, kFree);
        std::vector<int> values(capacity);
        keys.swap(keys_);
        values.swap(values_);
        mask_ = capacity - 1;
        shift_ = 64 - bits;
        size_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kFree)
                Set(keys[i], values[i]);
    }

    std::vector<std::int64_t> keys_;
    std::vector<int> values_;
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

} // namespace ecr::ui
