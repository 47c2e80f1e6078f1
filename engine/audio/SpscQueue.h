#pragma once
// A fixed-size lock-free queue for one producer thread and one consumer
// thread: the main thread hands commands to the audio thread (and back)
// without locks and without allocating after construction.
#include <atomic>
#include <cstddef>
#include <vector>

namespace eng {

template <class T>
class SpscQueue {
public:
    // Holds up to aCapacity items.
    explicit SpscQueue(std::size_t aCapacity) : mItems(aCapacity + 1) {}

    // Producer side; false when full (the item is not queued).
    bool Push(const T& aItem) {
        const std::size_t tail = mTail.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % mItems.size();
        if (next == mHead.load(std::memory_order_acquire)) return false;
        mItems[tail] = aItem;
        mTail.store(next, std::memory_order_release);
        return true;
    }
    // Consumer side; false when empty.
    bool Pop(T& aOut) {
        const std::size_t head = mHead.load(std::memory_order_relaxed);
        if (head == mTail.load(std::memory_order_acquire)) return false;
        aOut = mItems[head];
        mHead.store((head + 1) % mItems.size(), std::memory_order_release);
        return true;
    }

private:
    std::vector<T> mItems;
    alignas(64) std::atomic<std::size_t> mHead{0};
    alignas(64) std::atomic<std::size_t> mTail{0};
};

}  // namespace eng
