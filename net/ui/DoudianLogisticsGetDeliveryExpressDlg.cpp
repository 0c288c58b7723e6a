/*
 * Connects the delivery express job to the progress window: the constructor supplies findShop,
 * call and lastError where the opener left them empty, and RunJob passes them on with the stop
 * events.
 */
#include "net/ui/DoudianLogisticsGetDeliveryExpressDlg.h"

#include <stdexcept>

CDoudianLogisticsGetDeliveryExpressDlg::CDoudianLogisticsGetDeliveryExpressDlg(
    wxWindow* parent, const PlatformCallContext& context, DeliveryExpressPeers peers)
    : CProgressOutputDialog(parent, true), m_context(context), m_peers(std::move(peers))
{
    if (!m_peers.findShop)
        m_peers.findShop = [this](const std::wstring& tid) {
            CUserDB* db = OpenTradeDB(m_context);
            // Thrown, so that a database failure is not taken for an order whose shop was not
            // found.
            if (!db)
                throw std::runtime_error("the trade database cannot be opened");
            return FindStoredTradeShop(*db, tid);
        };
    if (!m_peers.call)
        m_peers.call = [](const std::wstring& nick, const DoudianExpressQuery& query,
                          ManualResetEvent* cancel, JsonItemRef& json) {
            return LogisticsGetRecommendedExpress(nick, query, cancel, json);
        };
    if (!m_peers.lastError)
        m_peers.lastError = [] { return g_DoudianCallError.Get(); };
    // Stopping now sets m_cancel too, which RunJob hands to the job.
    AlsoSetOnStop(m_cancel);
}

int CDoudianLogisticsGetDeliveryExpressDlg::RunJob()
{
    return RunDoudianDeliveryExpressJob(m_job, m_peers, *this, StopEvent(), &m_cancel);
}
