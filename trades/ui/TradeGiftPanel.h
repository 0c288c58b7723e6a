#pragma once

// CTradeGiftPanel: the gift-shipping group of the trade list's task panel,
// shown when the gift plug-in is installed. From it the seller binds a gift
// site account, sets the default sender and the default express with goods,
// ships the ticked trades through the gift site, enters supplementary gift
// orders and opens the gift history. The gift dialogs do the work; the panel
// keeps its texts current and hands them the defaults.
//
// The stored binding is renewed on a worker of its own while the panel shows
// the unbound texts; the bound texts follow on the UI thread. Owned by the
// trade list frame; UI thread only.

#include "common/ManualResetEvent.h"
#include "db/GiftRecords.h"
#include "goods/GiftBinding.h"
#include "trades/GiftPanelTexts.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CDTaskPanel;
class CDTaskPanelGroup;
class CDTaskPanelGroupItem;
class CTaskPanelButtonItem;
class CTaskPanelCheckItem;
class CTaskPanelLinkItem;
class CTaskPanelTextItem;
class CUserDB;
class GiftSiteClient;
struct PlatformCallContext;
class wxWindow;

/// The gift items' ids (task-panel items and their controls).
namespace GiftPanelItem {
inline constexpr int Bind = 15;
inline constexpr int Express = 16;
inline constexpr int Sender = 17;
inline constexpr int History = 19;
inline constexpr int Supplement = 20;
inline constexpr int BatchSupplement = 21;
inline constexpr int SitePage = 24;
inline constexpr int Consign = 1301;
inline constexpr int VerifyReceiver = 1339;
} // namespace GiftPanelItem

/// What the panel needs of the list it sits in.
struct TradeGiftPanelHost {
    wxWindow* window = nullptr; ///< the frame: parent of dialogs and messages
    std::function<std::vector<std::wstring>()> checkedTids;
    std::function<void()> reload;
    /// What the gift consignment sends the orders through at the platform.
    const PlatformCallContext* platform = nullptr;
};

class CTradeGiftPanel {
public:
    CTradeGiftPanel(TradeGiftPanelHost host, GiftSiteClient& client,
                    std::function<CUserDB*()> giftDB);
    ~CTradeGiftPanel();
    CTradeGiftPanel(const CTradeGiftPanel&) = delete;
    CTradeGiftPanel& operator=(const CTradeGiftPanel&) = delete;

    /// Builds the group on the task panel (before the list's other groups)
    /// and starts renewing the stored binding.
    void Create(CDTaskPanel& panel);
    /// Adds the batch-supplement link below the manual one.
    void AddBatchSupplementItem();
    /// Runs a click on a gift item other than the ship button; false for
    /// another id.
    bool OnItemClick(int id);
    /// Ships the ticked trades through the gift site after the checks.
    void OnGiftConsign();
    /// What a successful binding changes: the account, the bind link, the
    /// group caption and the batch-supplement link follow the client.
    void ShowRebinding();

    CDTaskPanelGroup* Group() const { return m_group; }
    const GiftExpressInfo& Express() const { return m_express; }
    const SenderInfo& Sender() const { return m_sender; }
    /// Whether the renewal of the stored binding still runs.
    bool IsBinding() const { return m_binding; }
    bool VerifiesReceiver() const;

private:
    /// The gift client and database the gift dialogs work with: the panel's.
    GiftDialogServices DialogServices() const;
    void RunBind();
    void RunSelectExpress();
    void RunSenderInfo();
    /// A supplementary gift order typed in (20) or imported from a file (21).
    void RunSupplement(int id);
    void ShowBindingTexts(const GiftBindingTexts& texts);
    /// The renewal's end: the bound texts, or nothing when it did not bind.
    void OnSilentBindingDone(int result);
    void SyncBatchSupplementItem();
    void AddSitePageItem();
    void RemoveBatchSupplementItem();
    void Message(const std::wstring& text) const;
    CTaskPanelLinkItem* AddLink(int id, const std::wstring& caption, const std::wstring& tooltip);
    std::unique_ptr<CTaskPanelLinkItem> NewLink(int id, const std::wstring& caption,
                                                const std::wstring& tooltip) const;

    TradeGiftPanelHost m_host;
    GiftSiteClient& m_client;
    std::function<CUserDB*()> m_giftDB;
    /// Expires with the panel, so that a late binding result is dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_binding = false;
    /// Set when the panel goes: the renewal's requests end at once.
    ManualResetEvent m_stopBinding;
    /// Asks the gift site on the panel's behalf; joined before the panel and
    /// the process-wide client it uses are gone.
    std::thread m_bindingThread;

    GiftExpressInfo m_express;
    SenderInfo m_sender;
    std::wstring m_siteName;

    CDTaskPanelGroup* m_group = nullptr;
    CTaskPanelTextItem* m_accountText = nullptr;
    CTaskPanelLinkItem* m_bindLink = nullptr;
    CTaskPanelTextItem* m_senderText = nullptr;
    CTaskPanelLinkItem* m_senderLink = nullptr;
    CTaskPanelTextItem* m_expressText = nullptr;
    CTaskPanelLinkItem* m_expressLink = nullptr;
    CTaskPanelLinkItem* m_supplementLink = nullptr;
    CDTaskPanelGroupItem* m_batchSpace = nullptr;
    CTaskPanelLinkItem* m_batchLink = nullptr;
    CTaskPanelLinkItem* m_siteLink = nullptr;
    CTaskPanelButtonItem* m_consignButton = nullptr;
    CTaskPanelCheckItem* m_verifyBox = nullptr;
};
