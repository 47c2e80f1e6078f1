#pragma once
// The one list of callbacks under the engine's signals, the game's multicasts
// and the event bus: entries in the order they were added, each with an id.
// While the list is walked it keeps its shape: an entry added meanwhile waits
// for the next walk, an entry removed meanwhile is skipped from then on and
// leaves the list when the last walk ends. So a callback may add and remove
// callbacks, its own list's included, while it is called.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

using ListenerId = std::uint64_t;

template <class T>
class CallbackList {
    struct Entry {
        ListenerId id;
        T value;
        bool removed = false;
    };

public:
    // Adds an entry; ids start at 1, so 0 means none.
    ListenerId Add(T aValue) {
        const ListenerId id = ++mLastId;
        (mWalks > 0 ? mWaiting : mEntries).push_back(Entry{id, std::move(aValue)});
        ++mCount;
        return id;
    }

    // Removes the entry; false when it is not in the list.
    bool Remove(ListenerId aId) {
        for (std::size_t i = 0; i < mEntries.size(); ++i)
            if (mEntries[i].id == aId && !mEntries[i].removed) {
                RemoveAt(i);
                return true;
            }
        for (auto it = mWaiting.begin(); it != mWaiting.end(); ++it)
            if (it->id == aId) {
                mWaiting.erase(it);
                --mCount;
                return true;
            }
        return false;
    }

    void Clear() {
        if (mWalks == 0) {
            mEntries.clear();
            mRemoved = 0;
        } else {
            for (Entry& e : mEntries)
                if (!e.removed) {
                    e.removed = true;
                    ++mRemoved;
                }
        }
        mWaiting.clear();
        mCount = 0;
    }

    // The id of the first entry still in the list (waiting ones last) for which
    // aMatch(value) or aMatch(value, id) holds; 0 for none.
    template <class Match>
    [[nodiscard]] ListenerId FindFirst(Match&& aMatch) const {
        auto matches = [&](const Entry& e) {
            if constexpr (std::is_invocable_v<Match&, const T&, ListenerId>)
                return aMatch(e.value, e.id);
            else
                return aMatch(e.value);
        };
        for (const Entry& e : mEntries)
            if (!e.removed && matches(e)) return e.id;
        for (const Entry& e : mWaiting)
            if (matches(e)) return e.id;
        return 0;
    }

    // Entries still in the list, waiting ones included.
    [[nodiscard]] std::size_t Count() const { return mCount; }
    [[nodiscard]] bool IsEmpty() const { return mCount == 0; }

    // A walk over the entries the list held when it began, by index: At gives
    // null for an entry removed since. The list settles when the last walk ends.
    class Walk {
    public:
        // The entries stay put during a walk (additions wait, removals only mark), so their address is kept.
        explicit Walk(CallbackList& aList) : mList(aList), mEntries(aList.mEntries.data()), mSize(aList.mEntries.size()) {
            ++aList.mWalks;
        }
        ~Walk() {
            if (--mList.mWalks == 0 && (mList.mRemoved > 0 || !mList.mWaiting.empty())) mList.Settle();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        [[nodiscard]] std::size_t Size() const { return mSize; }
        [[nodiscard]] const T* At(std::size_t aIndex) const {
            const Entry& e = mEntries[aIndex];
            return e.removed ? nullptr : &e.value;
        }
        [[nodiscard]] ListenerId IdAt(std::size_t aIndex) const { return mEntries[aIndex].id; }

    private:
        CallbackList& mList;
        const Entry* mEntries;
        std::size_t mSize;
    };

    // Calls aVisit(value) for each entry of a walk (see Walk).
    template <class Visit>
    void ForEach(Visit&& aVisit) {
        if (mEntries.empty()) return;
        Walk walk(*this);
        for (std::size_t i = 0, n = walk.Size(); i < n; ++i)
            if (const T* value = walk.At(i)) aVisit(*value);
    }

    // Visits every entry still in the list, waiting ones last, without a walk:
    // aVisit must not change the list.
    template <class Visit>
    void Inspect(Visit&& aVisit) const {
        for (const Entry& e : mEntries)
            if (!e.removed) aVisit(e.value);
        for (const Entry& e : mWaiting) aVisit(e.value);
    }

private:

    void RemoveAt(std::size_t aIndex) {
        --mCount;
        if (mWalks == 0) {
            mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(aIndex));
            return;
        }
        mEntries[aIndex].removed = true;
        ++mRemoved;
    }

    // Out of line: most walks change nothing, and their end must stay cheap.
    [[gnu::noinline]] void Settle() {
        if (mRemoved > 0) {
            std::erase_if(mEntries, [](const Entry& e) { return e.removed; });
            mRemoved = 0;
        }
        if (!mWaiting.empty()) {
            for (Entry& e : mWaiting) mEntries.push_back(std::move(e));
            mWaiting.clear();
        }
    }

    std::vector<Entry> mEntries;  // keeps its shape while walked
    std::vector<Entry> mWaiting;  // added during a walk
    std::size_t mRemoved = 0;     // entries of mEntries marked removed
    std::size_t mCount = 0;       // entries still in the list, waiting ones included
    int mWalks = 0;
    ListenerId mLastId = 0;
};

}  // namespace eng
