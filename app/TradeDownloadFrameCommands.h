#pragma once

// The main frame's trade download commands:
//   32793 "下载订单"          the incremental download of every active trade shop
//                             (nothing opens without one)
//   32796 "根据条件下载订单"  the download by status and creation range
//   32795 "下载指定订单号"    the download of typed trade ids for one shop

#include "ui/MainFrame.h"

void SetTradeDownloadCommands(MainFrameSetup& setup);
