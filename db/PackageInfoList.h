#pragma once

// The packages the grouped-order list hands to the package builder. The list
// owns its records and deletes them when it is destroyed; code it is handed
// to only reads them.

#include "db/PackageInfo.h"

#include <cstddef>
#include <memory>
#include <vector>

class CPackageInfoList {
public:
    CPackageInfoList() = default;
    CPackageInfoList(const CPackageInfoList&) = delete;
    CPackageInfoList& operator=(const CPackageInfoList&) = delete;
    CPackageInfoList(CPackageInfoList&&) = default;
    CPackageInfoList& operator=(CPackageInfoList&&) = default;

    /// Takes the record; returns it for filling.
    CPackageInfo& AddTail(std::unique_ptr<CPackageInfo> record)
    {
        m_records.push_back(std::move(record));
        return *m_records.back();
    }
    CPackageInfo& AddNew() { return AddTail(std::make_unique<CPackageInfo>()); }

    size_t GetCount() const { return m_records.size(); }
    bool IsEmpty() const { return m_records.empty(); }
    const CPackageInfo& operator[](size_t index) const { return *m_records[index]; }
    CPackageInfo& operator[](size_t index) { return *m_records[index]; }

    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

private:
    std::vector<std::unique_ptr<CPackageInfo>> m_records;
};
