#pragma once

// The request and answer of "cainiao.waybill.ii.get": one e-waybill number
// with its print data per package. Pure functions over the records; any
// thread.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"
#include "net/CloudPrintApply.h"
#include "net/CredentialList.h"

#include <string>
#include <vector>

/// Message of an answer that carries no waybill.
inline constexpr const wchar_t* kEmptyWaybillAnswerText = L"服务器返回数据为空";

/// The JSON text of "param_waybill_cloud_print_apply_new_request", UTF-8 end
/// to end: empty texts are left out, lists and objects without an element or
/// member are null, lone backslashes in texts become spaces, and an element
/// without a user id carries accountUserId. Compact, ends with a line feed.
std::wstring BuildCloudPrintApplyJson(const CloudPrintApplyRequest& request,
                                      const std::wstring& accountUserId);

/// The signed parameter text for the seller's account, or empty when the
/// account has no credential entry. "tb_eagleeyex_t" = "1" only with
/// withEagleEye set. applyJson, when given, gets the application's JSON text
/// as it is sent.
std::wstring BuildWaybillIiGetRequest(const std::wstring& sellerNick,
                                      const CloudPrintApplyRequest& request,
                                      bool withEagleEye = false,
                                      const CCredentialList& list = g_CredentialList,
                                      std::wstring* applyJson = nullptr);
/// The same method with an application's JSON text kept from an earlier
/// request, sent as it stands, signed anew.
std::wstring BuildSavedWaybillIiGetRequest(const std::wstring& sellerNick,
                                           const std::wstring& applyJson,
                                           const CCredentialList& list = g_CredentialList);

/// Appends one item per element of the first "waybill_cloud_print_response"
/// array of the answer that carries a waybill number (others are logged and
/// left out) and returns kApiOk; without such an element sets the response's
/// message to kEmptyWaybillAnswerText and returns kApiCancelled. An item may
/// lack print data: its number was issued all the same and must be settled.
ApiResult ReadCloudPrintApplyAnswer(const JsonItemRef& answer, CloudPrintApplyResponse& response);

/// The first item of objectId that a package can hold: one with both a
/// number and print data; nullptr without one.
const CloudPrintWaybillItem*
FindCloudPrintWaybillItem(const std::vector<CloudPrintWaybillItem>& items,
                          const std::wstring& objectId);
