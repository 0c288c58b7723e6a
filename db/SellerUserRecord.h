#pragma once

// The seller account of an authorised shop, as the platform's seller-user
// query answers it. Flags are 1 for "true"; numbers are 0 when absent.

#include <string>

struct SellerUserRecord {
    std::wstring user_id;
    std::wstring nick;
    std::wstring sex;
    int level = 0;     ///< seller_credit
    int score = 0;     ///< seller_credit
    int total_num = 0; ///< seller_credit
    int good_num = 0;  ///< seller_credit
    std::wstring birthday;
    std::wstring type;
    int has_more_pic = 0;
    int item_img_num = 0;
    int item_img_size = 0;
    int prop_img_num = 0;
    int prop_img_size = 0;
    std::wstring auto_repost;
    std::wstring promoted_type;
    std::wstring status;
    std::wstring alipay_bind;
    int consumer_protection = 0;
    std::wstring alipay_account;
    std::wstring alipay_no;
    std::wstring avatar;
    int liangpin = 0;
    int sign_food_seller_promise = 0;
    int has_shop = 0;
    int is_lightning_consignment = 0;
    int has_sub_stock = 0;
    int is_golden_seller = 0;
    int magazine_subscribe = 0;
    std::wstring vertical_market;
    int online_gaming = 0;
    std::wstring vip_info;
};
