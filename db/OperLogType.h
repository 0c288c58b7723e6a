#pragma once

// The operation types of the trade database's operation log (oper_log.opertype).

enum class OperLogType : int {
    PackageBuilt = 1,     ///< never written by the program
    WaybillPrinted = 2,   ///< one entry per package, one per sub-order of it
    InvoicePrinted = 3,   ///< delivery note; the same pattern
    WaybillObtained = 4,  ///< one entry per sub-order, the waybill number as desc
    WaybillCancelled = 5, ///< never written by the program
    InfoHidden = 6,       ///< never written by the program
    Shipped = 7,          ///< one per sub-order and one per package, the package code as desc
};
