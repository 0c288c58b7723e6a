#pragma once

// CLogisticsReportCtrl: the editable waybill list: waybill, order and
// sub-order numbers editable in place, the result read-only, no sorting,
// a plain header, wrapped rows. UI thread only.

#include "ui/DReportCtrl.h"

class CLogisticsReportCtrl : public CDReportCtrl {
public:
    void CreateColumns(int first) override;
};
