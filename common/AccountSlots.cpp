#include "common/AccountSlots.h"

#include <algorithm>

CAccountSlots g_AccountSlots;

SlotBase<int>* CAccountSlots::Add(std::unique_ptr<SlotBase<int>> slot)
{
    return m_slots.emplace_back(std::move(slot)).get();
}

void CAccountSlots::Remove(const SlotBase<int>* slot)
{
    auto it = std::find_if(m_slots.begin(), m_slots.end(),
                           [slot](const auto& entry) { return entry.get() == slot; });
    if (it == m_slots.end())
        return;
    // While calling, the entry only goes empty, so the running loop's
    // positions stay right; CallAllHere drops the empty entries afterwards.
    if (m_calling > 0)
        it->reset();
    else
        m_slots.erase(it);
}

void CAccountSlots::CallAll(int value)
{
    Delivery delivery;
    {
        std::lock_guard lock(m_deliveryLock);
        delivery = m_delivery;
    }
    if (!delivery) {
        CallAllHere(value);
        return;
    }
    delivery([this, value] { CallAllHere(value); });
}

void CAccountSlots::SetDelivery(Delivery delivery)
{
    std::lock_guard lock(m_deliveryLock);
    m_delivery = std::move(delivery);
}

size_t CAccountSlots::Count() const
{
    return static_cast<size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return !!slot; }));
}

void CAccountSlots::CallAllHere(int value)
{
    ++m_calling;
    // Slots added by a receiver during the call wait for the next change.
    const size_t count = m_slots.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_slots[i])
            m_slots[i]->Call(value);
    }
    if (--m_calling == 0)
        std::erase_if(m_slots, [](const auto& slot) { return !slot; });
}
