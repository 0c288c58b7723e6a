#pragma once

// CPackageReportRecord: one row of the package list: 25 cells in the order
// of kPackageListColumns, filled from a package row with its batch, keyed by
// the package id. It keeps a copy of the package for the list's commands.
// The preview (the package's sub-orders as markup) is read from the trade
// database when it is first shown. UI thread only.

#include "db/PackageBatchRecord.h"
#include "db/UserDB.h"
#include "trades/ListCellRecord.h"

#include <functional>
#include <string>
#include <vector>

class CPackageReportRecord : public CListCellRecord<PackageBatchRecord> {
public:
    /// Where previews are read from (null: no preview). Set by the list window.
    using DatabaseSource = std::function<CUserDB*()>;
    static void SetPreviewDatabase(DatabaseSource source);
    /// The setting pelkplug: 1 shows package_ex in the first column instead
    /// of the package code. Read when a record is filled.
    static void SetShowsPackageEx(bool shows);

    CPackageReportRecord();

    /// Copies the package, fills the cells and sets the key to the id.
    void SetFromRow(PackageBatchRecord row);
    /// The sub-orders of the package's tidex, once; nothing without a database.
    void LoadPreviewText() override;

    /// The preview markup of the sub-orders, read one by one; an id without
    /// a stored sub-order keeps its grid row empty.
    static std::wstring BuildGoodsMarkup(CUserDB& db, const std::vector<std::wstring>& oids);

    const CPackageInfo& Package() const { return m_package; }

private:
    CPackageInfo m_package;
};
