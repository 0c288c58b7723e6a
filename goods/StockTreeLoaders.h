#pragma once

// The loaders and counters of the stock panes' trees: local groups, shop
// categories and item categories from the databases, and the goods counts
// appended to the category texts. A null database loads and counts nothing.
// Each loader stops at an id it has already placed, so rows that form a
// cycle cannot recurse forever. UI thread (the queries run synchronously).

#include "goods/StockTree.h"

#include <optional>
#include <string>

class CSQLite3DBEx;

/// The groups under parentCid ("localgroup"), each row's children below it.
void LoadLocalGroupTree(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode parent,
                        int parentCid);
/// The shop categories under the parent cid text ("shopcat"); a parent
/// category is expanded.
void LoadShopCategoryTree(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode parent,
                          const std::wstring& parentCid);
/// Replaces the node's children by the leaf item categories ("itemcate" of
/// the system database).
void LoadItemCategoryList(CSQLite3DBEx* systemDb, IStockTree& tree, StockTreeNode node);

/// The first field of the statement's first row as text; none without a
/// database or a row.
std::optional<std::wstring> QueryFirstText(CSQLite3DBEx* db, const std::wstring& sql);

/// Appends "(count)" to every leaf below node (node itself when it is a
/// leaf): goods on sale in that shop category, or without one for data 0.
void CountShopCategoryItems(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode node);
/// Appends "(count)" to each direct child: goods on sale in that item category.
void CountItemCategoryItems(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode root);

/// The id the next new local group gets: max(cid)+1, or 100 when there is
/// no database, no row, or the value is 0 or null.
int NextLocalGroupId(CSQLite3DBEx* goodsDb);
