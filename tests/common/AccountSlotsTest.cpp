/*
 * Tests a list of callbacks that is told of a value by CallAll. Add takes ownership of a slot and
 * returns a plain pointer, which later serves as the handle for Remove. The cases cover calls from
 * another thread and a slot removed while the list is being called.
 */
#include "common/AccountSlots.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Receiver {
    std::vector<int> values;
    std::thread::id thread;
    void OnChange(int value)
    {
        values.push_back(value);
        // Keeps the thread of the latest call, so a test can see where the slot ran.
        thread = std::this_thread::get_id();
    }
};

std::unique_ptr<SlotBase<int>> SlotFor(Receiver& receiver)
{
    // The slot is given the receiver's address, so the receiver must be alive whenever CallAll
    // reaches it.
    return std::make_unique<Slot<Receiver, int>>(&receiver, &Receiver::OnChange);
}

TEST(AccountSlotsTest, EverySlotIsCalledWithTheValue)
{
    CAccountSlots slots;
    Receiver a, b;
    slots.Add(SlotFor(a));
    SlotBase<int>* second = slots.Add(SlotFor(b));
    slots.CallAll(1);
    slots.Remove(second);
    slots.CallAll(0);
    EXPECT_EQ(a.values, (std::vector<int>{1, 0}));
    EXPECT_EQ(b.values, (std::vector<int>{1}));
    EXPECT_EQ(slots.Count(), 1u);
}

TEST(AccountSlotsTest, ACallFromAWorkerRunsThroughTheDelivery)
{
    CAccountSlots slots;
    Receiver receiver;
    slots.Add(SlotFor(receiver));
    std::vector<std::function<void()>> queued; // stands in for the UI thread's queue
    slots.SetDelivery([&queued](std::function<void()> call) { queued.push_back(std::move(call)); });

    std::thread worker([&slots] { slots.CallAll(1); });
    worker.join();
    EXPECT_TRUE(receiver.values.empty()) << "a slot ran on the worker";
    ASSERT_EQ(queued.size(), 1u);
    // Running the queued call here plays the UI thread's part, so the slot must record this thread
    // and not the worker.
    queued[0]();
    EXPECT_EQ(receiver.values, (std::vector<int>{1}));
    EXPECT_EQ(receiver.thread, std::this_thread::get_id());
}

// A pane destroyed by another pane's slot removes its own slot meanwhile.
struct SelfRemoving {
    CAccountSlots* slots = nullptr;
    SlotBase<int>* victim = nullptr;
    int calls = 0;
    void OnChange(int)
    {
        ++calls;
        // This runs again on the second CallAll, when the victim is already gone, so Remove has to
        // accept a pointer it no longer holds.
        slots->Remove(victim);
    }
};

TEST(AccountSlotsTest, ASlotRemovedDuringTheCallIsSkippedAndDropped)
{
    CAccountSlots slots;
    SelfRemoving first;
    Receiver later;
    first.slots = &slots;
    // Must be added before the other slot: the removal then happens before the victim's turn
    // comes.
    slots.Add(std::make_unique<Slot<SelfRemoving, int>>(&first, &SelfRemoving::OnChange));
    first.victim = slots.Add(SlotFor(later));
    slots.CallAll(1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(later.values.empty());
    EXPECT_EQ(slots.Count(), 1u);
    slots.CallAll(0);
    EXPECT_EQ(first.calls, 2);
}

} // namespace
