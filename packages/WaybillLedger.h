#pragma once

// The trade database's two records that keep a paid-for waybill number from
// being lost: the application saved before it goes out (found again by its
// package code until the package that used it is stored), and the number
// that was issued but neither stored nor cancelled (kept until a package
// uses it or a cancellation succeeds). Any thread; each call is one
// statement under the database's lock.

#include <string>
#include <vector>

class CUserDB;

struct SavedWaybillApplication {
    int id = 0;
    std::wstring account; ///< the waybill account that sent it
    std::wstring cpCode;
    std::wstring packageCode;
    std::wstring applyJson; ///< as it was sent
    std::wstring created;
};

struct UncancelledWaybill {
    int id = 0;
    std::wstring account; ///< the shop whose waybill account issued it
    std::wstring waybillCode;
    std::wstring cpCode;
    std::wstring created;
    /// A gift-site number: the order it was bought for and the digest of
    /// its request; empty for the waybill service's numbers and for rows
    /// kept by older versions.
    std::wstring tids{};
    std::wstring requestDigest{};
};

/// The new row's id, or a value <= 0 when it could not be written.
int SaveWaybillApplication(CUserDB& db, const SavedWaybillApplication& application);
/// The applications not settled yet, oldest first.
std::vector<SavedWaybillApplication> LoadWaybillApplications(CUserDB& db);
/// Marks the application settled; its code stays known as sent (the
/// service would answer it with its old number) for a day.
bool ForgetWaybillApplication(CUserDB& db, const std::wstring& packageCode);
/// True when a stored package of the trade or an application of the last
/// day carries the code.
bool IsPackageCodeSent(CUserDB& db, const std::wstring& tid, const std::wstring& packageCode);
/// The statements that drop what a stored package settles: its saved
/// application and its number from the uncancelled ones; for the package's
/// own transaction.
std::wstring SettledByStoredPackageSql(const std::wstring& packageCode,
                                       const std::wstring& waybillCode);

bool KeepUncancelledWaybill(CUserDB& db, const UncancelledWaybill& waybill);
std::vector<UncancelledWaybill> LoadUncancelledWaybills(CUserDB& db);
/// The numbers kept under the account for the order, oldest first; false
/// when they could not be read.
bool LoadUncancelledWaybillsOfOrder(CUserDB& db, const std::wstring& account,
                                    const std::wstring& tids,
                                    std::vector<UncancelledWaybill>& kept);
bool ForgetUncancelledWaybill(CUserDB& db, const std::wstring& waybillCode);
