#pragma once

// What the waybill service is asked about one package: its entry of an
// e-waybill application and its reachability question. Pure; any thread.
//
// A package whose receiver was decrypted carries the plain name in
// encrypt_receiver_name, the plain address detail in encrypt_receiver_address
// (otherwise the receiver's oaid) and the plain mobile and phone in
// encrypt_receiver_mobile and encrypt_receiver_phone.

#include "db/PackageInfo.h"
#include "net/CloudPrintApply.h"
#include "printing/ExpressPrintTemplate.h"

/// The recipient, package id (packagecode), sub-orders and items of the
/// package ("TB" channel); object id, template address and user id are the
/// caller's.
void FillCloudPrintOrderInput(const CPackageInfo& package, CloudPrintTradeOrderInfo& input);

/// The sender address and company from the template, the receiver's address
/// from the package (plain detail when decrypted, else oaid and trade id).
ReachableJudgeQuery BuildReachableJudgeQuery(const _tag_ExpressPrintTemplate& templ,
                                             const CPackageInfo& package);

/// The application's company and sender from the template, no packages yet.
CloudPrintApplyRequest BuildCloudPrintApplyRequest(const _tag_ExpressPrintTemplate& templ);
