#pragma once

// A database that lives in a folder of its own beside the program (an
// account's name or a fixed name), with its file chosen by a kind number.
// Opening creates the folder and its five working subfolders, opens and keys
// the file and gives it its tables. An object is opened once and stays open
// until it is destroyed.

#include "db/GiftRecords.h"
#include "db/OperLogType.h"
#include "db/PackageBatchRecord.h"
#include "db/SQLite3DBEx.h"
#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"
#include "db/TradeWithOrders.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

/// How a platform trade compares with the stored copy.
enum class TradeChange : int {
    Failed = -1,   ///< the lookup failed: nothing is known
    NotStored = 0, ///< no stored trade has the tid
    Changed = 1,   ///< the stored trade is older or has another status
    Unchanged = 2, ///< as new and with the same status
};

using PackageBatchRecords = std::vector<std::unique_ptr<PackageBatchRecord>>;

class CUserDB : public CSQLite3DBEx {
public:
    CUserDB();
    ~CUserDB() override;

    /// Opens the database of `kind` in the folder `folderName`. Returns the
    /// result of CreateTables, or 0 when the kind names no file. SQLite's
    /// errors (a damaged file, a wrong key, a folder that cannot be written)
    /// are raised as CppSQLite3Exception; the object is then closed again.
    int Open(const std::wstring& folderName, int kind);

    /// Opens the object unless it is open, as one step under the object's
    /// opening lock, so concurrent first users open it once. Errors are
    /// logged and leave the object closed. True when it is open.
    bool OpenOnce(const std::wstring& folderName, int kind);

    /// Creates the missing tables; called by Open right after keying.
    virtual int CreateTables() = 0;

    bool IsOpened() const { return m_opened != 0; }
    const std::wstring& GetFolderName() const { return m_folderName; }
    int GetKind() const { return m_kind; }
    /// The opened file (UTF-8 path); empty before Open chose one.
    const std::string& GetFilePath() const { return m_filePath; }

    // The operations below run on an opened database. Readers never raise: a
    // failed select gives what they give for no row, unless said otherwise,
    // and is logged. Values enter the statements as quoted literals.

    // Packages, batches, the operation log and virtual numbers (trade database).

    /// The package with that id, deleted or not, with its batch's name and
    /// creation time (empty when the batch row is missing); null when none.
    std::unique_ptr<PackageBatchRecord> LoadPackage(const std::wstring& id);
    /// Appends the packages linked to the sub-order (resp. trade), lowest id
    /// first; the number appended.
    int LoadPackagesOfOid(const std::wstring& oid, PackageBatchRecords& records);
    int LoadPackagesOfTid(const std::wstring& tid, PackageBatchRecords& records);
    /// Appends an entry stamped with the local time; empty texts for those
    /// not given. A failure is logged; the statement's result (-2 on failure)
    /// is returned for callers that write inside a transaction.
    int AddOperLog(std::wstring_view tid, std::wstring_view oid, std::wstring_view packageid,
                   OperLogType type, std::wstring_view desc);
    /// Stores the trade receiver's virtual number: inserts it, or updates the
    /// stored row (ver + 1) when the number differs or the new expiry is
    /// later. The expiry is `expireTime` when that is a date-time text, else
    /// now plus `days`. Nothing is written when the lookup fails.
    void UpsertVirtualMobile(std::wstring_view sellerNick, std::wstring_view tid,
                             std::wstring_view oaid, std::wstring_view scene,
                             std::wstring_view secretNo, int days, std::wstring_view expireTime);
    /// The number of rows for the trade and buyer (the first fills the
    /// outputs); 0 when none, -1 when the select failed (outputs untouched).
    int FindVirtualMobile(std::wstring_view tid, std::wstring_view oaid, std::wstring& scene,
                          std::wstring& secretNo, std::wstring& expireTime);

    // Single trades and sub-orders (trade database); deletion flags are not
    // tested.

    std::unique_ptr<TradeRecord> LoadTrade(const std::wstring& tid);
    /// The trade with its sub-orders in the order the database returns them;
    /// null when there is no such trade or a sub-order cannot be read.
    std::unique_ptr<TradeWithOrders> LoadTradeWithOrders(const std::wstring& tid);
    std::unique_ptr<CTBOrderItem> LoadOrder(const std::wstring& oid);
    /// The tid of the sub-order, or an empty text.
    std::wstring GetTidOfOid(const std::wstring& oid);
    /// Compares the platform's modified text and status with the stored trade.
    TradeChange CheckTradeChanged(const std::wstring& tid, const std::wstring& modified,
                                  const std::wstring& status);
    /// A trade as a listed page gives it.
    struct ListedTrade {
        std::wstring tid;
        std::wstring modified;
        std::wstring status;
    };
    /// CheckTradeChanged for each listed trade, in order, by one lookup of
    /// all their tids (every one Failed when that lookup fails).
    std::vector<TradeChange> CheckTradesChanged(const std::vector<ListedTrade>& listed);
    /// The same lookup on another connection to the trade database.
    static std::vector<TradeChange> CheckTradesChanged(CSQLite3DBEx& connection,
                                                       const std::vector<ListedTrade>& listed);
    /// A second connection to the opened file, keyed as this one: it reads
    /// what is committed while this connection's transaction runs. Null
    /// when it cannot be opened (logged).
    std::unique_ptr<CSQLite3DBEx> OpenReadConnection() const;
    /// The time up to which the shop's trades were downloaded through the
    /// platform API (resp. the own server); empty when never.
    std::wstring GetLastTopDownloadTime(const std::wstring& sellerNick);
    std::wstring GetLastRdsDownloadTime(const std::wstring& sellerNick);
    /// The item's short title, or an empty text.
    std::wstring GetSubTitle(const std::wstring& numIid);

    // Key/value settings (userconfig of the trade or gift database): one row
    // per (username, userkey).

    /// The number of matching rows; the first fills the outputs. 0 when none
    /// or when the select failed (outputs untouched).
    int GetUserConfig(std::wstring_view username, int userkey, std::wstring& value, int& ivalue);
    /// Inserts or updates the row unless it holds these values already
    /// (value compared exactly; an empty value equals only an empty one).
    /// Nothing is written when the lookup fails. True when the row holds the
    /// values; false when the lookup or the write failed.
    bool SetUserConfig(std::wstring_view username, int userkey, std::wstring_view value,
                       int ivalue);

    // The gift database.

    /// The gift site's authorisation string of the bound account, or empty.
    std::wstring GetGiftAuthString();
    /// The default express (resp. sender) row fills the record; the number
    /// of default rows, 0 when none (record untouched).
    int GetDefaultExpress(GiftExpressInfo& info);
    int GetDefaultSender(SenderInfo& info);
    /// Updates the first default row, or inserts one when there is none.
    /// Nothing is written when the lookup fails. False when the lookup or
    /// the write failed.
    bool SetDefaultExpress(const GiftExpressInfo& info);
    bool SetDefaultSender(const SenderInfo& info);
    /// Runs BuildGiftPackageConsignSql: the change count, -1 or -2.
    int UpdateGiftPackageConsign(std::wstring_view fieldList, const GiftPackageRow& row);
    /// Runs BuildGiftPackageInsertSql: the new row id, -1 or -2.
    int InsertGiftPackage(std::wstring_view fieldList, const GiftPackageRow& row);

private:
    int m_opened = 0;
    std::wstring m_folderName;
    int m_kind = 0;
    std::string m_filePath;
    std::mutex m_openLock;
};

/// Opens a database for a caller that must go on when it cannot be opened:
/// errors are logged and give 0.
int OpenUserDBLogged(CUserDB& db, const std::wstring& folderName, int kind);
