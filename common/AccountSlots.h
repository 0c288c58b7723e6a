#pragma once

// The account-change signal: panes and the account manager register a slot
// and are called with 1 after a shop account was logged in or renewed, and
// with 0 after accounts were logged out, enabled or paused.
//
// Slots are added and removed on the UI thread, and they always run there,
// because their receivers change windows. A change made on a worker (the
// authorisation-code import) reaches them through the delivery the window
// layer installs; without one (no windows in this process) they run at once.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

template <typename Arg> class SlotBase {
public:
    virtual ~SlotBase() = default;
    virtual void Call(Arg value) = 0;
};

/// Calls a member operation of a target it does not own.
template <typename T, typename Arg> class Slot : public SlotBase<Arg> {
public:
    using Operation = void (T::*)(Arg);
    Slot(T* target, Operation operation) : m_target(target), m_operation(operation) {}
    void Call(Arg value) override { (m_target->*m_operation)(value); }

private:
    T* m_target;
    Operation m_operation;
};

class CAccountSlots {
public:
    /// Runs a call on the UI thread: at once when already there, else queued.
    using Delivery = std::function<void(std::function<void()>)>;

    /// Takes the slot; the pointer is its handle for Remove. UI thread.
    SlotBase<int>* Add(std::unique_ptr<SlotBase<int>> slot);
    /// Removes and deletes the slot (its receiver is going away). UI thread;
    /// allowed while the slots are being called.
    void Remove(const SlotBase<int>* slot);
    /// Calls every slot with the value on the UI thread; from any thread.
    void CallAll(int value);
    void SetDelivery(Delivery delivery);
    size_t Count() const;

private:
    void CallAllHere(int value);

    mutable std::mutex m_deliveryLock;
    Delivery m_delivery;
    std::vector<std::unique_ptr<SlotBase<int>>> m_slots;
    int m_calling = 0;
};

/// The process's account-change listeners.
extern CAccountSlots g_AccountSlots;
