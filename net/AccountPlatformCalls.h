#pragma once

// The platform and vendor-server calls that the shop-account restore and the
// login make, gathered for the restore's services.

#include "net/ApiResult.h"
#include "net/LogisticsCalls.h"
#include "net/PublicIp.h"
#include "net/QimenCalls.h"
#include "net/SecurityEvents.h"
#include "net/ShopApiUse.h"
#include "net/TimeAndAreaCalls.h"
#include "net/WaybillCalls.h"

#include <cstdint>
#include <string>
