#pragma once

// CAddressReportCtrl: the receiver list of the supplementary-order import:
// the waybill number, then name, telephones, province, city, district and
// address, each editable in place so a parsed field can be corrected before
// a run; no sorting, a plain header, wrapped rows. UI thread only.

#include "ui/DReportCtrl.h"

class CAddressReportCtrl : public CDReportCtrl {
public:
    void CreateColumns(int first) override;
};
